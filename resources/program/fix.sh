#!/bin/sh
# Validates the register database and repairs it when the validation finds errors:
# fix.sh [database] [backup file]. A repair mends the file, backs it up past the damage and
# restores it; the backup file may stay behind.
set -e
database=${1:-kelvora.fdb}
backup=${2:-kelvora.fbk}
fixing="$database.fixing"
export ISC_USER="${ISC_USER:-SYSDBA}"
if gfix -v -full "$database"; then
    exit 0
fi
gfix -mend -full -ignore "$database"
rm -f -- "$backup" "$fixing"
gbak -b -g -ig "$database" "$backup"
gbak -c "$backup" "$fixing"
mv -f -- "$fixing" "$database"
