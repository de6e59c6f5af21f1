#!/usr/bin/env bash
# The site carries the licences of what it ships beside it, and the page links each of them: the
# program's (the LICENSE file), for the glyphs in ponirun.data the font package's notice and the
# licence that notice names, and for the map's D3 the notice of Debian's libjs-d3.
#   site_licences_test.sh SITE_DIR SOURCE_DIR
set -euo pipefail
site=$1
source=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
[ -s "$site/ponirun.data" ] || fail "the site has no ponirun.data"
cmp -s "$site/LICENSE.txt" "$source/LICENSE" || fail "LICENSE.txt is not the LICENSE file"
cmp -s "$site/unifont-copyright.txt" /usr/share/doc/unifont/copyright ||
  fail "unifont-copyright.txt is not the unifont package's notice"
grep -q '^License: GPL-2+$' "$site/unifont-copyright.txt" || fail "the font's notice names no GPL-2+"
cmp -s "$site/GPL-2.txt" /usr/share/common-licenses/GPL-2 || fail "GPL-2.txt is not the GPL-2"
cmp -s "$site/d3.min.js" /usr/share/javascript/d3/d3.min.js || fail "d3.min.js is not Debian's D3"
cmp -s "$site/d3-copyright.txt" /usr/share/doc/libjs-d3/copyright ||
  fail "d3-copyright.txt is not the libjs-d3 package's notice"
grep -q '^License: BSD-3-Clause$' "$site/d3-copyright.txt" || fail "D3's notice names no BSD-3-Clause"
for name in LICENSE.txt unifont-copyright.txt GPL-2.txt d3-copyright.txt; do
  grep -q "href=\"$name\"" "$site/index.html" || fail "the page does not link $name"
done
((failures == 0)) || exit 1
echo "the site carries and links its licences"
