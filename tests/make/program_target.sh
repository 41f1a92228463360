#!/bin/sh
# `make run` builds what the program needs and nothing else: the `program`
# target reaches the program, its three lookup plug-ins and the postal
# dictionary, and no test or benchmark; and `make run` builds that target.
# Usage: program_target.sh <source dir> <scratch dir>
set -e
src=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
cat >"$scratch/CMakeGraphVizOptions.cmake" <<'OPTS'
set(GRAPHVIZ_CUSTOM_TARGETS TRUE)
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
OPTS
cmake -S "$src" -B "$scratch" --graphviz="$scratch/deps.dot" >"$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; exit 1; }
graph="$scratch/deps.dot.program"
[ -f "$graph" ] || { echo "no target 'program'"; exit 1; }
targets=$(sed -n 's/.*label = "\([^"]*\)".*/\1/p' "$graph" | sort -u)
status=0
for need in PrjVok PrjPostFind PrjItemFind PrjCustFind yubinconv yubin_dict; do
    echo "$targets" | grep -qx "$need" || { echo "'program' does not build $need"; status=1; }
done
extra=$(echo "$targets" | grep -E 'tst_|^bench_|qt_one_window|voktestsupport|^testitemfind$|^testbroken$' || true)
[ -z "$extra" ] || { echo "'program' also builds:"; echo "$extra"; status=1; }
grep -Eq '^run:[[:space:]]+program$' "$src/Makefile" || { echo "make run does not build 'program' alone"; status=1; }
grep -Eq -- '--target program' "$src/Makefile" || { echo "the Makefile never builds 'program'"; status=1; }
rm -rf "$scratch"
exit $status
