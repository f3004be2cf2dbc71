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
for dir in "$src"/*/; do
  name=$(basename "$dir")
  if [[ ! " ${order[*]} " =~ " $name " ]]; then
    echo "src/$name is not in the layer order of tests/layering.sh"
    status=1
  fi
done
exit $status
