#!/usr/bin/env bash
# Installs the build into a scratch prefix and plots with the installed program from elsewhere:
# it must find its driver module, resource module, model data and libraries in its own lib folder.
set -euo pipefail
build=$1
cmake=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cd "$work"
"$prefix/bin/trv8plot" plot -o job.prn
head -c 200 job.prn | grep -q '@PJL'
"$prefix/bin/trv8plot" models 10 | grep -q '^TRV8_3500C (Device_ID 10)'
"$prefix/bin/trv8plot" plot --model 10 --size A0_縦 --copies 3 -o a0.prn
"$prefix/bin/trv8plot" inspect --summary a0.prn | grep -q 'copies: 3'
# Moved whole, the installation still works: nothing points back to the build or the prefix.
mv "$prefix" "$prefix.moved"
prefix=$prefix.moved
"$prefix/bin/trv8plot" plot -o moved.prn
cmp job.prn moved.prn
# The preview and configure's dialog windows come from modules of their own, installed beside
# the driver module.
"$prefix/bin/trv8plot" preview job.prn -o job.png | grep -q 'job.png: '
cp "$prefix"/share/doc/*/examples/default_config.json config.json
QT_QPA_PLATFORM=offscreen "$prefix/bin/trv8plot" configure --config config.json --screenshot dialog.png >/dev/null 2>&1
test -s dialog.png
test -f "$prefix/share/man/man1/trv8plot.1"
bash -n "$prefix/share/bash-completion/completions/trv8plot"
ls "$prefix"/share/doc/*/configuration.md >/dev/null
echo "installed and plotted"
