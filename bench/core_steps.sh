#!/usr/bin/env bash
# The core bench of several commits, each built alike from its own tree and run in turns on one
# core: the median over every repetition of every round, then callgrind's instructions per call as
# a second figure that other work on the machine cannot disturb.
# Usage: bench/core_steps.sh [-r rounds] [-c cpu] commit...   (defaults: 3 rounds, the last cpu)
set -euo pipefail
rounds=3 cpu=$(($(nproc) - 1))
while getopts r:c: o; do
  case $o in r) rounds=$OPTARG ;; c) cpu=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-r rounds] [-c cpu] commit..." >&2; exit 2; }
cd "$(dirname "$0")/.."
work=build/core-steps
mkdir -p "$work"
ids=()
for c in "$@"; do
  id=$(git rev-parse --short "$c")
  ids+=("$id")
  rm -rf "$work/src-$id" && mkdir -p "$work/src-$id"
  git archive "$id" | tar -x -C "$work/src-$id"
  cmake -S "$work/src-$id" -B "$work/build-$id" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSORVANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$work/build-$id" --target sorvane_bench_core >/dev/null
done
for r in $(seq "$rounds"); do
  for id in "${ids[@]}"; do
    taskset -c "$cpu" "$work/build-$id/bench/sorvane_bench_core" --benchmark_repetitions=5 \
      --benchmark_out="$work/$id-$r.json" --benchmark_out_format=json >/dev/null 2>&1
  done
done
for id in "${ids[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$work/$id.callgrind" "$work/build-$id/bench/sorvane_bench_core" \
    --benchmark_filter='BM_Report$|BM_Calculate$|BM_Fixed4_Report' --benchmark_min_time=0.01 >/dev/null 2>&1
done
python3 - "$work" "$rounds" "${ids[@]}" <<'EOF'
import collections, json, re, statistics, sys
work, rounds, ids = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
times = collections.defaultdict(dict)  # benchmark -> id -> median ns (per item where counted)
order = []
for id in ids:
    runs = collections.defaultdict(list)
    for r in range(1, rounds + 1):
        for b in json.load(open(f"{work}/{id}-{r}.json"))["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = b["run_name"]
            if name not in order:
                order.append(name)
            runs[name].append(b["per_item"] * 1e9 if "per_item" in b else b["real_time"])
    for name, v in runs.items():
        times[name][id] = statistics.median(v)
print(f"median ns (per item for the format loops), {rounds} rounds x 5 repetitions")
print(f"{'benchmark':34}" + "".join(f"{id:>12}" for id in ids))
for name in order:
    print(f"{name:34}" + "".join(f"{times[name][id]:12.1f}" if id in times[name] else f"{'-':>12}" for id in ids))

# Inclusive instructions per call: every call site of a function, summed.
wanted = re.compile(r"^(sorvane::CalculateSpectrometer|sorvane::FormatSpectrometerReport|"
                    r"\(anonymous namespace\)::(Ours|ToChars|Snprintf|OursRaw|ToCharsRaw)\()")
def per_call(path):
    names, calls, cost, pending, callee = {}, collections.Counter(), collections.Counter(), None, None
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?$", line)
        if m:
            if m.group(3):
                names[m.group(2)] = m.group(3)
            if m.group(1) == "cfn":
                callee = names.get(m.group(2), m.group(2))
            continue
        if line.startswith("calls="):
            pending = int(line[6:].split()[0])
        elif pending is not None and line[:1] and line[0] in "0123456789+-*":
            fields = line.split()
            calls[callee] += pending
            cost[callee] += int(fields[1]) if len(fields) > 1 else 0
            pending = None
    short = lambda n: re.sub(r"(\[abi:cxx11\])?\(.*", "", n.replace("(anonymous namespace)::", ""))
    return {short(n): cost[n] / calls[n] for n in calls if wanted.search(n)}
ir = {id: per_call(f"{work}/{id}.callgrind") for id in ids}
print("\ninstructions per call (callgrind)")
print(f"{'function':34}" + "".join(f"{id:>12}" for id in ids))
for fn in sorted({f for d in ir.values() for f in d}):
    print(f"{fn:34}" + "".join(f"{ir[id][fn]:12.0f}" if fn in ir[id] else f"{'-':>12}" for id in ids))
EOF
