#!/usr/bin/env bash
# The R package r/deadwood: installs what is missing from Debian (R, Rcpp,
# testthat), copies the core and the example data into the package,
# builds the source package, checks it (R CMD check, tests included) and
# installs it into build/r-library. The tests compare with tests/golden and,
# when it has been built, with build/cli/deadwood-cli.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# texlive and its Cyrillic for the PDF manual, which the check builds too.
install_missing r-base-core r-cran-rcpp r-cran-testthat libboost-math-dev \
                texlive-latex-base texlive-latex-recommended texlive-fonts-recommended texinfo texlive-lang-cyrillic \
                devscripts tidy qpdf locales r-cran-knitr r-cran-rmarkdown pandoc
# The tests read a folder of Cyrillic file names in ru_RU.UTF-8 too.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  if [ "$(id -u)" -eq 0 ]; then localedef -i ru_RU -f UTF-8 ru_RU.UTF-8; else sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8; fi
fi
cd "$root"

# The core's sources in parallel.
export MAKEFLAGS="${MAKEFLAGS:--j$(nproc)}"
package=r/deadwood
# A source package holds all it compiles: the core and the study library verbatim, as they are now.
rm -rf "$package/src/core" "$package/src/study" "$package/inst/extdata"
mkdir -p "$package/src/core" "$package/src/study" "$package/inst/extdata"
cp -R core/include core/src "$package/src/core/"
cp -R study/include study/src "$package/src/study/"
cp examples/test.txt "$package/inst/extdata/"
cp -R examples/study "$package/inst/extdata/"
Rscript -e 'Rcpp::compileAttributes("r/deadwood")' >/dev/null

out=build/r-package
rm -rf "$out"
mkdir -p "$out" build/r-library
export DEADWOOD_GOLDEN_DIR="$root/tests/golden"
if [ -x build/cli/deadwood-cli ]; then
  export DEADWOOD_CLI="$root/build/cli/deadwood-cli"
else
  echo "build/cli/deadwood-cli not built: the comparison with its table is skipped"
fi
# The manual's Cyrillic: r/latex/Rd.cfg, which Rd.sty reads from TEXINPUTS.
# Times and Courier (texlive-fonts-recommended) for its text and code, in
# place of Inconsolata, which only texlive-fonts-extra has.
export TEXINPUTS="$root/r/latex:${TEXINPUTS:-}" R_RD4PDF="times,hyper"
(cd "$out" && R CMD build "$root/$package")
tarball=$(ls "$out"/deadwood_*.tar.gz)
(cd "$out" && _R_CHECK_FORCE_SUGGESTS_=false _R_SHLIB_STRIP_=true R_STRIP_SHARED_LIB="strip --strip-debug" R CMD check --as-cran "$root/$tarball")
# (devscripts' checkbashisms looks at configure; tidy checks the HTML help; qpdf the
# vignette's PDF size.)
# No ERROR stops the check's exit status; a WARNING must stop us too.
if grep -q "^Status:.*WARNING" "$out/deadwood.Rcheck/00check.log"; then
  echo "R CMD check gave a WARNING: see $out/deadwood.Rcheck/00check.log" >&2
  exit 1
fi
R CMD INSTALL --library=build/r-library "$tarball"
echo "Installed into $root/build/r-library: library(deadwood, lib.loc = \"$root/build/r-library\")"
