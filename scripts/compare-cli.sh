#!/usr/bin/env bash
# Runs two builds of deadwood-cli on the same calls (the golden cases, the
# example study, tables of plots with strata, refusals) with fixed seeds and
# compares everything they leave: standard output and error, exit status,
# the tables, the summary and the results files, byte for byte.
# Usage: scripts/compare-cli.sh OLD-deadwood-cli NEW-deadwood-cli
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fixture="$work/fixture"
mkdir -p "$fixture/study" "$fixture/golden"
cp "$root"/tests/golden/*.txt "$fixture/golden/"
cp "$root"/examples/study/*.txt "$fixture/study/"
printf 'Участок;Порода;D1;D2;Длина;Страт\n1;Е;21;16;2;А\n1;Б;14;9;3;А\n2;Е;30;22;4;Б\n3;Л;18;12;6;Б\n4;;;;;А\n' >"$fixture/strata-plots.txt"
printf 'Страт;Площадь\nА;12\nБ;30\n' >"$fixture/strata.txt"
printf 'Участок;Порода;D1;D2;Длина;Длина трансекты\nA;Е;21;16;2;50\nA;Л;18;12;6;50\nB;Е;30;22;4;100\nC;Е;12;8;1;abc\n' >"$fixture/sizes.txt"
printf 'Порода;Стадия;Плотность\nЕ;2;0,41\nЛ;;0,52\n' >"$fixture/densities.txt"
printf 'Участок;Порода;D1;D2;Длина;Стадия\n1;Е;21;16;2;2\n1;Л;18;12;6;3\n2;Е;30;22;4;1\n' >"$fixture/decay.txt"
printf 'Е,21,16,2\n' >"$fixture/one.txt"
: >"$fixture/empty.txt"

cases=()
# The golden cases, each with its own parameters and seed.
while IFS=$'\t' read -r file length conifer deciduous fraction runs seed; do
  cases+=("--json --results --seed $seed -L $length --conifer $conifer --deciduous $deciduous --carbon-fraction $fraction -n $runs golden/$file")
  cases+=("--seed $seed -L $length --conifer $conifer --deciduous $deciduous --carbon-fraction $fraction -n $runs golden/$file")
done < <(jq -r '.cases[] | [.file, .length, .conifer, .deciduous, .carbon_fraction, .runs, (.seed|tostring)] | @tsv' \
  "$root/tests/golden/golden.json")
cases+=(
  "--json --seed 7 -n 20 --summary --csv out.csv --summary-csv summary.csv --results study/plot001.txt study/plot002.txt study/plot003.txt study/plot004.txt study/plot005.txt"
  "--seed 7 -n 20 --summary --decimal-comma --csv out.csv --summary-csv summary.csv study/plot001.txt study/plot002.txt study/plot003.txt study/plot004.txt study/plot005.txt"
  "--seed 7 -n 20 --summary --stand-area 40 --plan 10 --csv - study/plot001.txt study/plot002.txt study/plot003.txt"
  "--json --seed 7 -n 20 --plan 10 --stand-area 40 study/plot001.txt study/plot002.txt study/plot003.txt study/plot004.txt"
  "--json --seed 7 -n 1 --plan 5 sizes.txt study/plot001.txt"
  "--json --seed 3 -n 5 --plan 20 --strata strata.txt strata-plots.txt"
  "--json --seed 3 -n 5 --summary --strata strata.txt --csv out.csv --summary-csv summary.csv strata-plots.txt"
  "--seed 3 -n 5 --summary --strata strata.txt strata-plots.txt"
  "--json --seed 4 -n 5 --summary --csv out.csv sizes.txt one.txt empty.txt"
  "--seed 4 -n 5 --summary sizes.txt"
  "--json --seed 5 -n 4 --densities densities.txt --deciduous-codes Л,Б --csv out.csv decay.txt"
  "--seed 6 -n 3 --plot pic.svg golden/stand_30.txt"
  "--seed 6 -n 3 -L 12,5 --conifer 492 -j 1 golden/stand_30.txt golden/one_piece.txt"
  "--seed 6 --conifer -0.5 golden/stand_30.txt"
  "--seed 6 -L 0 golden/stand_30.txt"
  "--seed 6 -n 0 golden/stand_30.txt"
  "--seed 6 --carbon-fraction 50 golden/stand_30.txt"
  "--seed 6 -L abc --conifer -1 golden/stand_30.txt"
  "--json --seed 6 missing.txt"
  "--json --seed 6 --results golden/stand_30.txt golden/Carbon_stand_30.txt"
  "--csv - --json golden/stand_30.txt"
  "--stand-area 2 --strata strata.txt strata-plots.txt"
  "--decimal-comma golden/stand_30.txt"
  "--strata missing.txt strata-plots.txt"
  "--seed x golden/stand_30.txt"
  "--bogus golden/stand_30.txt"
  "--csv golden/stand_30.txt golden/stand_30.txt"
)

failed=0
for i in "${!cases[@]}"; do
  args=${cases[$i]}
  for side in old new; do
    dir="$work/$side-$i"
    cp -r "$fixture" "$dir"
    bin=$old
    [[ $side == new ]] && bin=$new
    # shellcheck disable=SC2086  # the case is a word list
    (cd "$dir" && set +e; "$bin" $args >"$work/$side-$i.out" 2>"$work/$side-$i.err"; echo $? >"$work/$side-$i.status")
  done
  if ! diff -r "$work/old-$i" "$work/new-$i" >/dev/null ||
     ! cmp -s "$work/old-$i.out" "$work/new-$i.out" ||
     ! cmp -s "$work/old-$i.err" "$work/new-$i.err" ||
     ! cmp -s "$work/old-$i.status" "$work/new-$i.status"; then
    echo "DIFFERENT: $args"
    diff -r "$work/old-$i" "$work/new-$i" | head -20 || true
    diff "$work/old-$i.out" "$work/new-$i.out" | head -20 || true
    diff "$work/old-$i.err" "$work/new-$i.err" | head -20 || true
    failed=1
  fi
done
echo "${#cases[@]} calls compared"
exit $failed
