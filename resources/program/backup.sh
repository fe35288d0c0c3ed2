#!/bin/sh
# Backs up the register database into a backup file: backup.sh [database] [backup file].
# The embedded engine opens the file itself; a server connection takes ISC_USER and ISC_PASSWORD
# from the environment, never from the command line.
set -e
database=${1:-kelvora.fdb}
backup=${2:-kelvora.fbk}
export ISC_USER="${ISC_USER:-SYSDBA}"
exec gbak -b "$database" "$backup"
