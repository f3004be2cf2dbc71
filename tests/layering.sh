#!/bin/bash
# Each folder of src/ includes only itself and the folders before it in this order.
set -u
src="$1"
order=(platform drawing page objects colour storage services sharing mandala shell app)
status=0
for i in "${!order[@]}"; do
  folder="${order[$i]}"
  [ -d "$src/$folder" ] || continue
  for later in "${order[@]:$((i + 1))}"; do
    if hits=$(grep -rn "#include \"$later/" "$src/$folder"); then
      echo "$folder must not include $later:"
      echo "$hits"
      status=1
    fi
  done
done
# So do the runtime's facilities, the SDL backend last of them.
facilities=(core render text formats io net notify os ui sdl)
for i in "${!facilities[@]}"; do
  facility="${facilities[$i]}"
  [ -d "$src/platform/$facility" ] || continue
  for later in "${facilities[@]:$((i + 1))}"; do
    if hits=$(grep -rn "#include \"platform/$later/" "$src/platform/$facility"); then
      echo "platform/$facility must not include platform/$later:"
      echo "$hits"
      status=1
    fi
  done
done
for dir in "$src"/platform/*/; do
  name=$(basename "$dir")
  if [[ ! " ${facilities[*]} " =~ " $name " ]]; then
    echo "src/platform/$name is not in the facility order of tests/layering.sh"
    status=1
  fi
done
# SDL, SDL_ttf and fontconfig are the backend's alone.
if hits=$(grep -rnE '#include [<"](SDL[^>"]*|fontconfig/[^>"]*)[>"]' "$src" | grep -v "^$src/platform/sdl/"); then
  echo "only platform/sdl includes SDL, SDL_ttf or fontconfig:"
  echo "$hits"
  status=1
fi
for dir in "$src"/*/; do
  name=$(basename "$dir")
  if [[ ! " ${order[*]} " =~ " $name " ]]; then
    echo "src/$name is not in the layer order of tests/layering.sh"
    status=1
  fi
done
exit $status
