#!/usr/bin/env bash
# Each file of the site has its .gz and .br beside it, and they hold the file as it is now.
#   site_compressed_test.sh SITE_DIR
set -euo pipefail
site=$1
failures=0
files=0
for file in "$site"/*; do
  case $file in *.gz | *.br) continue ;; esac
  files=$((files + 1))
  gzip -dc "$file.gz" 2>/dev/null | cmp -s - "$file" || {
    echo "FAIL: $file.gz is missing or holds something else" >&2
    failures=$((failures + 1))
  }
  brotli -dc "$file.br" 2>/dev/null | cmp -s - "$file" || {
    echo "FAIL: $file.br is missing or holds something else" >&2
    failures=$((failures + 1))
  }
done
((files > 0)) || { echo "FAIL: the site $site is empty" >&2; exit 1; }
((failures == 0)) || exit 1
echo "each of the site's $files files is compressed beside it"
