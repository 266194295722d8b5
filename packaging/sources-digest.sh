#!/usr/bin/env bash
# One digest of the tracked files of a source tree as they are in the working
# tree (names and contents): reproducible-package.sh records it beside the
# package it keeps, lint-package.sh checks the package is of these sources.
# Usage: sources-digest.sh SOURCE_DIR
set -euo pipefail
cd "$1"
git ls-files -z --cached | LC_ALL=C sort -z | xargs -0 sha256sum -- | sha256sum | cut -d' ' -f1
