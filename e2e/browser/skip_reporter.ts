// Fails the run when a test skips for a reason other than a need of tests/hardware_needs.txt that
// this machine lacks (under `make test`; scripts/skip_rule.mjs holds the rule).
import type { FullResult, Reporter, TestCase, TestResult } from '@playwright/test/reporter';
// @ts-expect-error a plain script without types
import { refusedSkipLines, skipsRefused } from '../../scripts/skip_rule.mjs';

export default class SkipReporter implements Reporter {
  private skips: Array<{ test: string; reason: string }> = [];

  onTestEnd(test: TestCase, result: TestResult): void {
    if (result.status !== 'skipped') return;
    const reason = test.annotations.filter((a) => a.type === 'skip' || a.type === 'fixme').map((a) => a.description ?? a.type).join('; ');
    this.skips.push({ test: test.titlePath().filter(Boolean).join(' › '), reason });
  }

  onEnd(result: FullResult): { status: FullResult['status'] } | undefined {
    if (!skipsRefused()) return undefined;
    const refused: string[] = refusedSkipLines(this.skips);
    if (!refused.length) return undefined;
    console.error(`\n${refused.length} test(s) skipped without a missing hardware need:`);
    for (const line of refused) console.error(`  ${line}`);
    return { status: result.status === 'passed' ? 'failed' : result.status };
  }
}
