// The data paths that sharing builds its temporary files under, and the saving data path that
// is stored once and kept on later runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/node.h"

namespace cb {

class ZeroriPath : public Component {
 public:
  ZeroriPath() = default;
  ZeroriPath(const ZeroriPath&) = default;

  // Both decide the paths first when the internal path is still empty.
  static const std::string& InternalPath();
  static const std::string& ExternalPath();
  static const std::string& SavingDataPath();
  // Stores the path under "savingdatapath" as well.
  static void SetSavingDataPath(std::string_view path);
  static void DecideSavingPath();

  void awake() override;

  static constexpr std::string_view kSavingDataPathKey = "savingdatapath";

 private:
  // The paths decided in this run; each world decides its own.
  struct Paths {
    std::string internalPath, externalPath, savingDatapath;
  };
  static Paths& paths();
};

}  // namespace cb
