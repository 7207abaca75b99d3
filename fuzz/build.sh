#!/bin/sh
# Builds the fuzz targets: build.sh CMAKE BINARY_DIR. PARDEXA_JOBS limits the
# parallel jobs as in the main build.
exec "$1" --build "$2" --parallel "${PARDEXA_JOBS:-$(nproc)}"
