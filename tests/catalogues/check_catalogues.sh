#!/usr/bin/env bash
# check_catalogues.sh SOURCE_DIR: every text that the agent's code gives its catalogue
# (Translate, TranslatePlural, Translation, PluralTranslation) is translated in every
# catalogue of po/, which holds no other; and every translation keeps the named places of
# its text ("{queue}"), which the agent fills in.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

layers=(app backends config job messages modules numbers paper platform printers render
  settings spool system)
mapfile -t sources < <(cd "$root" && find "${layers[@]}" -name '*.cc' | sort)
(cd "$root" && xgettext --from-code=UTF-8 --language=C++ --keyword=Translate \
  --keyword=Translation --keyword=TranslatePlural:1,2 --keyword=PluralTranslation:1,2 \
  --output="$work/lentar.pot" "${sources[@]}")

failures=0
for po in "$root"/po/*.po; do
  msgcmp "$po" "$work/lentar.pot" || failures=$((failures + 1))
  msgcmp --use-untranslated "$work/lentar.pot" "$po" || failures=$((failures + 1))
  # shellcheck disable=SC2016 # the variables are msgexec's, in the command it runs
  msgexec --input="$po" sh -c '
    [ -n "$MSGEXEC_MSGID" ] || exit 0
    want=$(printf "%s" "$MSGEXEC_MSGID" | grep -o "{[a-z]*}" | sort -u)
    got=$(grep -o "{[a-z]*}" | sort -u)
    [ "$want" = "$got" ] || { echo "$MSGEXEC_LOCATION: not the places of \"$MSGEXEC_MSGID\"" >&2; exit 1; }
  ' >/dev/null || failures=$((failures + 1))
done
exit "$((failures > 0))"
