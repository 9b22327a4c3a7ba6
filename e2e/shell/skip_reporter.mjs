// A reporter for node's test runner (`node --test --test-reporter=./e2e/shell/skip_reporter.mjs
// --test-reporter-destination=<file>`): writes one line for each skip the rule of
// scripts/skip_rule.mjs refuses, and nothing else. e2e/run-shell.sh fails a file whose lines are
// not empty.
import { refusedSkipLines } from '../../scripts/skip_rule.mjs';

export default async function* skipReporter(source) {
  const skips = [];
  for await (const event of source) {
    if ((event.type === 'test:pass' || event.type === 'test:fail') && (event.data.skip !== undefined || event.data.todo !== undefined)) {
      const file = event.data.file ? event.data.file.split('/').pop() : '';
      skips.push({ test: `${file}: ${event.data.name}`, reason: typeof event.data.skip === 'string' ? event.data.skip : '' });
    }
  }
  for (const line of refusedSkipLines(skips)) yield `${line}\n`;
}
