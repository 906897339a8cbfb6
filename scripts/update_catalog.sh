#!/usr/bin/env bash
# Extracts every message marked for translation (Tr, TrIn, TrPlural, TrFormat and their Qt forms)
# from the source into po/quorvane.pot, and merges the new messages into each language's file.
#   scripts/update_catalog.sh            writes po/quorvane.pot and updates po/*.po
#   scripts/update_catalog.sh --stdout   prints the extracted catalog, changing nothing
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

extract() {
  local sources
  sources=$(git ls-files '*.cpp' '*.h' | grep -Ev '^(tests|bench)/' | sort)
  # shellcheck disable=SC2086
  xgettext --language=C++ --from-code=UTF-8 --no-wrap --sort-by-file --add-location=file \
    --keyword= --keyword=Tr --keyword=QtTr --keyword=QV_MESSAGE --keyword=TrFormat --keyword=QtTrFormat \
    --keyword=TrIn:1c,2 --keyword=QtTrIn:1c,2 --keyword=TrPlural:1,2 \
    --flag=TrFormat:1:no-c-format --flag=QtTrFormat:1:no-c-format \
    --flag=Tr:1:no-c-format --flag=QtTr:1:no-c-format --flag=TrPlural:1:no-c-format \
    --flag=TrPlural:2:no-c-format --flag=TrIn:2:no-c-format --flag=QtTrIn:2:no-c-format \
    --add-comments=Translators: --package-name=Quorvane --msgid-bugs-address="Quorvane developers" -o - $sources |
    sed -e '/^"POT-Creation-Date:/d' -e 's/^"Content-Type: text\/plain; charset=CHARSET\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/'
}

if [ "${1:-}" = "--stdout" ]; then
  extract
  exit 0
fi
extract >po/quorvane.pot
for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --no-wrap --backup=none --no-fuzzy-matching "$po" po/quorvane.pot
done
