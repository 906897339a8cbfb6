#!/usr/bin/env bash
# Fails when the message catalog is stale (a message in the source that po/quorvane.pot lacks, or
# the other way round), when a language leaves a message untranslated or fuzzy, or when a text a
# user reads is in the source without being marked for translation.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
status=0

if ! diff -u po/quorvane.pot <(scripts/update_catalog.sh --stdout) >/tmp/quorvane-pot.diff; then
  cat /tmp/quorvane-pot.diff
  echo "po/quorvane.pot is out of date: run scripts/update_catalog.sh and translate what it adds."
  status=1
fi

while read -r language; do
  case "$language" in '' | '#'*) continue ;; esac
  po="po/$language.po"
  msgfmt --check -o /dev/null "$po" || status=1
  missing=$(msgcmp --use-untranslated "$po" po/quorvane.pot 2>&1 || true)
  untranslated=$(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid' || true)
  if [ -n "$missing" ] || [ "$untranslated" -ne 0 ] || [ "$fuzzy" -ne 0 ]; then
    echo "$po: $untranslated untranslated, $fuzzy fuzzy message(s)"
    [ -n "$missing" ] && echo "$missing"
    status=1
  fi
done <po/LINGUAS

python3 scripts/check_messages.py || status=1
[ "$status" -eq 0 ] && echo "Translations complete and every message marked."
exit "$status"
