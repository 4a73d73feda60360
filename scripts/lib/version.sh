# Sourced by the scripts that name the release: the product's version, kept in one place, the
# header the resource script reads.
#
#   product_version ROOT   # prints 2.00, for example

product_version() {
  sed -n 's/^#define ZEMKO_PRODUCT_VERSION_TEXT *"\(.*\)"$/\1/p' "$1/src/app/res/version.h"
}
