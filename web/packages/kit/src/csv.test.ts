import { buildCsv, csvBlob, csvCell } from './csv';

describe('CSV', () => {
  it.each([
    ['plain', '"plain"'],
    ['say "hi"', '"say ""hi"""'],
    ['a,b', '"a,b"'],
    ['two\nlines', '"two\nlines"'],
    [1.5, '"1.5"'],
    [0, '"0"'],
    [Number.NaN, '""'],
    [null, '""'],
    [undefined, '""'],
    [true, '"true"'],
    // Without the guard, values stay exactly as they are (a bank's file reads "-250" as a number).
    ['=SUM(A1:A3)', '"=SUM(A1:A3)"'],
    ['-250', '"-250"'],
  ])('quotes %j as %s', (value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });

  it.each([
    ['=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ['+1 555', '"\'+1 555"'],
    ['-2', '"\'-2"'],
    ['@cmd', '"\'@cmd"'],
    ['plain', '"plain"'],
    [-2, '"-2"'],
  ])('guards %j as %s when asked', (value, cell) => {
    expect(csvCell(value, true)).toBe(cell);
  });

  it.each([
    ['plain', 'plain'],
    ['Doe, Jane', '"Doe, Jane"'],
    ['say "hi"', '"say ""hi"""'],
    ['two\nlines', '"two\nlines"'],
    [null, ''],
    [42, '42'],
    ['=cmd()', "'=cmd()"],
    ['-1,2', `"'-1,2"`],
  ])('quotes %j only when needed as %s, guarded', (value, cell) => {
    expect(csvCell(value, true, true)).toBe(cell);
  });

  it('joins a header and rows by line feeds, or CRLF when asked', () => {
    const rows = [['A-1', 250], ['B "2"', null]];
    expect(buildCsv(['ID', 'Amount'], rows)).toBe('"ID","Amount"\n"A-1","250"\n"B ""2""",""');
    expect(buildCsv(['ID'], [['x'], ['y']], { eol: '\r\n' })).toBe('"ID"\r\n"x"\r\n"y"');
    expect(buildCsv(null, [])).toBe('');
    expect(buildCsv(['=Header'], [['=x']], { guardFormulas: true })).toBe('"=Header"\n"\'=x"');
  });

  it('makes a UTF-8 CSV blob', async () => {
    const blob = csvBlob('"₹"');
    expect(blob.type).toBe('text/csv;charset=utf-8');
    expect(await blob.text()).toBe('"₹"');
  });
});
