#!/usr/bin/env bash
# No pipeline of the test, start and benchmark scripts ends in a reader that stops before its writer has written
# everything (grep -q, -l or -m, head, awk with exit): the writer then dies of SIGPIPE and, under
# pipefail, a match that was found counts as a failure, depending on timing. lib.sh's e2e_output_has
# and e2e_first_line read the whole output instead.
#   pipelines.sh SOURCE-DIR
set -euo pipefail
source=$1
status=0
early_reader='(^|[^|])\|[[:space:]]*(grep([[:space:]]+-[[:alnum:]-]+)*[[:space:]]+(-[[:alpha:]]*[qlm][[:alpha:]]*|--quiet|--max-count|--files-with-matches)|head([[:space:]]|$)|awk[^|]*[^[:alnum:]_]exit([^[:alnum:]_]|$))'
for script in "$source"/tests/e2e/*.sh "$source"/scripts/*.sh "$source"/bench/*.sh; do
    while IFS= read -r hit; do
        echo "FAIL: ${script#"$source"/}:$hit"
        status=1
    done < <(grep -nE "$early_reader" "$script" | grep -vE '^[0-9]+:[[:space:]]*#' || true)
done
[ "$status" -ne 0 ] || echo "ok: no pipeline ends in a reader that stops early"
exit $status
