#!/usr/bin/env bash
# One launch against kit-server without a deployment key. A build configured to trust the
# development key (TRUST=ON) installs the server's update; any other build asks nothing of
# the update server and applies no content update.
#   update_key.sh GAME KIT_SERVER WORKDIR TRUST
set -euo pipefail
game=$1 server=$2 work=$3 trust=$4
here=$(cd "$(dirname "$0")" && pwd)
script="$here/update_untrusted.script"
[ "$trust" = ON ] && script="$here/update_dev_key.script"
MIRABEL_UPDATE_PUBLIC_KEY= "$here/run.sh" "$game" "$server" "$work" "$script"
if [ "$trust" != ON ] && grep -q ' /update/' "$work/server.log"; then
  echo "a build without a trusted key asked the update server"
  exit 1
fi
