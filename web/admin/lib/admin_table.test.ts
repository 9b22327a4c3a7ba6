import { nextSort, searchRows, sortRows, tableCsv, type AdminColumn, type SortState } from './admin_table';

interface Row { id: string; name?: string | null; size?: number | null }
const ROWS: Row[] = [
  { id: 'a', name: 'beta', size: 10 },
  { id: 'b', name: 'Alpha', size: 9 },
  { id: 'c', name: null, size: 100 },
  { id: 'd', name: 'gamma', size: null },
];
const COLUMNS: AdminColumn<Row>[] = [
  { id: 'name', header: 'Name' },
  { id: 'size', header: 'Size' },
  { id: 'id', header: 'Id', unsortable: true },
];
const ids = (rows: Row[]) => rows.map((r) => r.id).join('');

describe('the sort cycle', () => {
  it('goes ascending, descending, then back to arrival order', () => {
    let sort: SortState = null;
    const seen: string[] = [];
    for (let click = 0; click < 3; click++) {
      sort = nextSort(sort, 'name');
      seen.push(ids(sortRows(ROWS, COLUMNS, sort)));
    }
    expect(seen).toEqual(['cbad', 'dabc', 'abcd']);
  });

  it('starts another column ascending', () => {
    expect(nextSort({ column: 'name', direction: 'desc' }, 'size')).toEqual({ column: 'size', direction: 'asc' });
  });

  it.each([
    ['numbers numerically, missing as empty text first', 'size', 'dbac'],
    ['an unsortable column keeps arrival order', 'id', 'abcd'],
  ])('sorts %s', (_what, column, order) => {
    expect(ids(sortRows(ROWS, COLUMNS, { column, direction: 'asc' }))).toBe(order);
  });
});

describe('search', () => {
  it('keeps rows whose text holds the trimmed, lower-cased query', () => {
    expect(ids(searchRows(ROWS, '  ALP ', (r) => r.name ?? ''))).toBe('b');
    expect(ids(searchRows(ROWS, 'x'))).toBe('abcd');
  });
});

describe('the export', () => {
  it('leaves hidden columns out and writes missing values empty', () => {
    expect(tableCsv(COLUMNS, ROWS.slice(2), new Set(['id']))).toBe('Name,Size\n,100\ngamma,');
  });

  it('leaves a column of buttons out', () => {
    expect(tableCsv([...COLUMNS, { id: 'actions', header: 'Actions', noExport: true }], ROWS.slice(3))).toBe('Name,Size,Id\ngamma,,d');
  });

  it.each([
    ['plain', 'plain'],
    ['a, comma', '"a, comma"'],
    ['say "hi", now', '"say ""hi"", now"'],
    ['two\nlines', '"two\nlines"'],
    ['=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ['+1', "'+1"],
    ['-2', "'-2"],
    ['@SUM(A1)', "'@SUM(A1)"],
  ])('writes %j as %s', (name, cell) => {
    expect(tableCsv([{ id: 'name', header: 'Name' }], [{ id: 'x', name }] as Row[])).toBe(`Name\n${cell}`);
  });

  it('keeps a negative number a number', () => {
    expect(tableCsv([{ id: 'size', header: 'Size' }], [{ id: 'x', size: -3 }])).toBe('Size\n-3');
  });
});
