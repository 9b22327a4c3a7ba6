// @vitest-environment node
/**
 * Policy bodies at scale (run: npx vitest bench --run --root web hr/bench/policy_content.bench.ts).
 * - Parsing a 200 KB body for display (headings, styled paragraphs with links and colours, lists and
 *   tables). Goal: under 50 ms.
 * - Its plain text (the list's excerpt and the word count read it). Goal: under 50 ms.
 */
import { bench, describe } from 'vitest';
import { parsePolicy, policyPlainText } from '../lib/policies/content';

const SECTION = [
  '<h2>Section heading</h2>',
  '<p style="text-align: justify">Employees must <b>always</b> follow the <a href="https://intranet.example/handbook">handbook</a>; ',
  'breaches are <font color="#b91c1c"><i>reported</i></font> &amp; reviewed &lt;within&gt; five days.</p>',
  '<ul><li>First rule</li><li>Second <u>rule</u></li><li>Third <s>rule</s></li></ul>',
  '<table><tr><th>Role</th><th>Limit</th></tr><tr><td>Staff</td><td>100</td></tr><tr><td>Lead</td><td>500</td></tr></table>',
  '<hr/>',
].join('');
const body = SECTION.repeat(Math.ceil(200_000 / SECTION.length));

describe(`a ${Math.round(body.length / 1024)} KB policy body`, () => {
  bench('parse for display', () => {
    parsePolicy(body);
  });
  bench('plain text', () => {
    policyPlainText(body);
  });
});
