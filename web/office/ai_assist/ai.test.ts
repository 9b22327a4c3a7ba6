import { docContext, docSummarySource, extractFormula, plainTextToHtml, sheetContext, slidesContext } from './ai';

describe('extractFormula', () => {
  it.each([
    ['Sure.\nUse =SUM(B2:B9).\nDone', '=SUM(B2:B9)'],
    ['```\n=AVERAGE(A1:A3)\n```', '=AVERAGE(A1:A3)'],
    ['Try =ROUND(A1, 2)) then', '=ROUND(A1, 2)) then'],
    ['=IF(A1>0,(A1),0))', '=IF(A1>0,(A1),0)'],
    ['a == b\n=B2*2!', '=B2*2'],
    ['No formula here', null],
    ['= spaced', null],
  ])('%j gives %s', (answer, formula) => expect(extractFormula(answer)).toBe(formula));
});

it('turns an answer into paragraphs and line breaks, keeping markup as text', () => {
  expect(plainTextToHtml('  First <b>bold</b> & more\nsame paragraph\n\n\nSecond  ')).toBe('<p>First &lt;b&gt;bold&lt;/b&gt; &amp; more<br>same paragraph</p><p>Second</p>');
});

it('builds the contexts the editors send', () => {
  const values = Array.from({ length: 40 }, (_, r) => Array.from({ length: 20 }, (_, c) => `${r}:${c}`));
  const sheet = sheetContext('C3', 'A1:T40', values).split('\n');
  expect(sheet[0]).toBe('Active cell: C3. Selected range A1:T40 as TSV:');
  expect(sheet).toHaveLength(31);
  expect(sheet[1]!.split('\t')).toHaveLength(15);
  const text = 'x'.repeat(9_000) + 'END';
  expect(docContext('', text)).toHaveLength(8_000);
  expect(docContext('', text).endsWith('END')).toBe(true);
  expect(docContext('sel', text)).toBe('sel');
  expect(docSummarySource('', text)).toHaveLength(9_003 > 12_000 ? 12_000 : 9_003);
  expect(slidesContext(2, 5, ['Title', ' ', 'Body'], 'Body')).toBe('Slide 2 of 5 — all text on the slide:\n- Title\n- Body\n\nSelected element text:\nBody');
});
