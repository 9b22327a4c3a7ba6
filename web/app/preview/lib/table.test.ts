import { buildTable, MAX_TABLE_COLUMNS, MAX_TABLE_ROWS } from './table';

describe('building the preview table', () => {
  it('keeps the header and the first 2000 data rows of a longer file', () => {
    const rows = [['id', 'name'], ...Array.from({ length: 2500 }, (_, i) => [String(i), `row ${i}`])];
    const table = buildTable(rows);
    expect(table.header).toEqual(['id', 'name']);
    expect(table.body).toHaveLength(MAX_TABLE_ROWS);
    expect(table.body.at(-1)).toEqual(['1999', 'row 1999']);
    expect(table.truncated).toBe(true);
  });

  it('cuts a row of 150 columns to 100', () => {
    const wide = Array.from({ length: 150 }, (_, i) => `c${i}`);
    const table = buildTable([wide, wide]);
    expect(table.header).toHaveLength(MAX_TABLE_COLUMNS);
    expect(table.body[0]).toHaveLength(MAX_TABLE_COLUMNS);
  });

  it('drops blank rows, pads short rows and shows every cell as text', () => {
    const table = buildTable([['', '  '], ['a', 'b', 'c'], [null, undefined], [1, true]]);
    expect(table).toEqual({ header: ['a', 'b', 'c'], body: [['1', 'true', '']], truncated: false });
  });

  it('has neither header nor body without rows', () => {
    expect(buildTable([])).toEqual({ header: [], body: [], truncated: false });
  });
});
