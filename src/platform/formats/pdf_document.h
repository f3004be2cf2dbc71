// One-page PDF documents of a picture, for printing or keeping as a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cb {

class Texture;

enum class PaperSize { A4, Letter };

// The paper of the user's locale (LC_PAPER): Letter where the locale says 216 x 279 mm, A4
// everywhere else.
PaperSize localePaperSize();
// Width and height of the paper standing upright, in PDF points (1/72 inch).
void paperPoints(PaperSize paper, double& width, double& height);
const char* paperName(PaperSize paper);

// The PDF bytes of one page of `paper` holding the picture at its own resolution, as large as
// fits within the margins and centred; the page lies on its side when the picture is wider than
// tall. Nothing when the picture is empty or cairo fails (`error` says why).
std::vector<uint8_t> picturePdf(const Texture& picture, PaperSize paper, std::string* error);

}  // namespace cb
