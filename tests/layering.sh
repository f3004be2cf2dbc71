#!/bin/bash
# Each folder of src/ includes only itself and the folders before it in this order; so do the
# runtime's facilities in theirs, the SDL backend last. SDL stays in that backend.
set -u
src="$1"
status=0

# in_order PREFIX NAME...: the folders src/PREFIX/NAME include no later NAME, and every folder
# of src/PREFIX is one of the names.
in_order() {
  local prefix=$1
  shift
  local names=("$@") i folder later hits dir
  for i in "${!names[@]}"; do
    folder="${names[$i]}"
    [ -d "$src/$prefix$folder" ] || continue
    for later in "${names[@]:$((i + 1))}"; do
      if hits=$(grep -rn "#include \"$prefix$later/" "$src/$prefix$folder"); then
        echo "$prefix$folder must not include $prefix$later:"
        echo "$hits"
        status=1
      fi
    done
  done
  for dir in "$src/$prefix"*/; do
    if [[ ! " ${names[*]} " =~ " $(basename "$dir") " ]]; then
      echo "src/$prefix$(basename "$dir") is not in its order in tests/layering.sh"
      status=1
    fi
  done
}

in_order "" platform drawing page objects colour storage services sharing mandala shell app
in_order "platform/" core render text formats io net notify os ui sdl
# SDL, SDL_ttf and fontconfig are the backend's alone.
if hits=$(grep -rnE '#include [<"](SDL[^>"]*|fontconfig/[^>"]*)[>"]' "$src" | grep -v "^$src/platform/sdl/"); then
  echo "only platform/sdl includes SDL, SDL_ttf or fontconfig:"
  echo "$hits"
  status=1
fi
exit $status
