// Benchmark of the console's shared table on its pure logic, 10,000 rows of five columns:
// - a search keystroke over the rows (goal under 16 ms);
// - a sort by a text column and by a number column (goal under 50 ms);
// - the CSV export of every row (goal under 200 ms).
// Usage (from web/): npm run bench:members (runs every admin benchmark)
import { bench, describe } from 'vitest';
import { searchRows, sortRows, tableCsv, type AdminColumn } from '../lib/admin_table';

interface Row { id: string; name: string; type: string; size: number; owner: string | null }
const TYPES = ['application/pdf', 'image/png', 'text/plain', 'text/csv, "quoted"', '=formula'];
const rows: Row[] = Array.from({ length: 10_000 }, (_, i) => ({
  id: `f-${i}`, name: `file ${(i * 7919) % 10_000} report.pdf`, type: TYPES[i % TYPES.length]!, size: (i * 104_729) % 5_000_000, owner: i % 9 === 0 ? null : `user ${i % 300}`,
}));
const columns: AdminColumn<Row>[] = [
  { id: 'name', header: 'File' }, { id: 'type', header: 'Type' }, { id: 'size', header: 'Size' }, { id: 'owner', header: 'Uploaded by' }, { id: 'id', header: 'Id' },
];
const text = (r: Row) => `${r.name} ${r.type}`;

describe('shared table, 10,000 rows', () => {
  bench('search keystroke', () => {
    searchRows(rows, 'report 12', text);
  });
  bench('sort by text', () => {
    sortRows(rows, columns, { column: 'name', direction: 'asc' });
  });
  bench('sort by number', () => {
    sortRows(rows, columns, { column: 'size', direction: 'desc' });
  });
  bench('CSV export', () => {
    tableCsv(columns, rows);
  });
});
