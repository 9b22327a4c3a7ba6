// The rule for skipped tests under `make test`: a skip passes only when its reason names a need of
// tests/hardware_needs.txt ("needs a real camera") that this machine lacks; any other skip fails the
// run, so a missing service, a busy port or a forgotten `skip` never passes as a green run.
// Every runner's step applies it: Playwright and Vitest through reporters, node's test runner
// through e2e/shell/skip_reporter.mjs, CTest through this script's command line:
//   node scripts/skip_rule.mjs --ctest-junit build/ctest-junit.xml
// The rule holds when ZO_REQUIRE_SERVICES=1 (set by scripts/harness.sh, that is under `make test`).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

/** The needs of tests/hardware_needs.txt: `[{ need, probe }]`. */
export function hardwareNeeds(text = readFileSync(path.join(root, 'tests/hardware_needs.txt'), 'utf8')) {
  return text
    .split('\n')
    .filter((line) => line.trim() && !line.startsWith('#'))
    .map((line) => {
      const [need, probe] = line.split('\t');
      return { need: need.trim(), probe: probe?.trim() ?? 'false' };
    });
}

function machineHas(probe) {
  try {
    execFileSync('bash', ['-c', probe], { stdio: 'ignore', timeout: 10_000 });
    return true;
  } catch {
    return false;
  }
}

/**
 * Why a skip with `reason` is not allowed here, or null when it is: its reason names a listed
 * need the machine lacks. `has` answers whether the machine has a need's probe.
 */
export function refusedSkip(reason, needs = hardwareNeeds(), has = machineHas) {
  const text = String(reason ?? '');
  const named = needs.find(({ need }) => text.includes(`needs ${need}`));
  if (!named) return `a skip must name a need of tests/hardware_needs.txt ("needs <need>"), not: ${text || '(no reason)'}`;
  if (has(named.probe)) return `this machine has ${named.need}, so the test must run (${text})`;
  return null;
}

export const skipsRefused = () => process.env.ZO_REQUIRE_SERVICES === '1';

/** The refused skips of `skips` (`[{ test, reason }]`) as lines to print; empty when none is refused. */
export function refusedSkipLines(skips, needs = hardwareNeeds(), has = machineHas) {
  const lines = [];
  for (const { test, reason } of skips) {
    const why = refusedSkip(reason, needs, has);
    if (why) lines.push(`skipped: ${test}: ${why}`);
  }
  return lines;
}

// The skips CTest recorded in its JUnit report (`ctest --output-junit`): a skipped case's output
// carries GoogleTest's reason.
function ctestSkips(xml) {
  const skips = [];
  for (const m of xml.matchAll(/<testcase name="([^"]*)"[^>]*status="(?:skipped|notrun|disabled)"[^>]*>([\s\S]*?)<\/testcase>/g)) {
    const output = m[2].replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ').trim();
    skips.push({ test: m[1], reason: output.replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&') });
  }
  return skips;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const [flag, file] = process.argv.slice(2);
  if (flag !== '--ctest-junit' || !file) {
    console.error('usage: skip_rule.mjs --ctest-junit <report.xml>');
    process.exit(2);
  }
  const skips = ctestSkips(readFileSync(file, 'utf8'));
  const refused = refusedSkipLines(skips);
  for (const { test } of skips) console.log(`::: ctest skipped ${test}`);
  for (const line of refused) console.error(`::: ${line}`);
  process.exit(refused.length ? 1 : 0);
}

/** A Vitest reporter that applies the rule to the run's skipped and to-do tests. */
export class VitestSkipReporter {
  onFinished(files = []) {
    if (!skipsRefused()) return;
    const skips = [];
    const walk = (task, trail) => {
      const name = trail ? `${trail} › ${task.name}` : task.name;
      if (task.tasks) for (const child of task.tasks) walk(child, task.type === 'suite' && task.filepath ? path.relative(root, task.filepath) : name);
      else if (task.mode === 'skip' || task.mode === 'todo' || task.result?.state === 'skip')
        skips.push({ test: name, reason: task.result?.note ?? '' });
    };
    for (const file of files) walk(file, '');
    const refused = refusedSkipLines(skips);
    if (!refused.length) return;
    console.error(`\n${refused.length} test(s) skipped without a missing hardware need:`);
    for (const line of refused) console.error(`  ${line}`);
    process.exitCode = 1;
  }
}
