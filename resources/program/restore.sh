#!/bin/sh
# Rebuilds the register database from a backup file: restore.sh [database] [backup file].
# The database is replaced only after the whole backup was restored into a copy beside it.
set -e
database=${1:-kelvora.fdb}
backup=${2:-kelvora.fbk}
restoring="$database.restoring"
export ISC_USER="${ISC_USER:-SYSDBA}"
rm -f -- "$restoring"
if ! gbak -c "$backup" "$restoring"; then
    rm -f -- "$restoring"
    exit 1
fi
mv -f -- "$restoring" "$database"
