import { fireEvent, render, screen, within } from '@testing-library/react';
import { AdminDataTable, type AdminTableColumn } from './admin_data_table';

interface Row { id: string; name: string; size: number | null }
const ROWS: Row[] = [
  { id: 'b', name: 'avatar.png', size: 20 },
  { id: 'a', name: 'report.pdf', size: 1536 },
  { id: 'c', name: 'notes.txt', size: null },
];
const COLUMNS: AdminTableColumn<Row>[] = [
  { id: 'name', header: 'File' },
  { id: 'size', header: 'Size' },
];

function renderTable(rows: Row[] = ROWS) {
  return render(
    <AdminDataTable rows={rows} columns={COLUMNS} rowKey={(r) => r.id} label="Files" searchText={(r) => r.name} exportName="files" emptyTitle="No files" />,
  );
}
const firstColumn = () => screen.getAllByRole('row').slice(1).map((row) => within(row).getAllByRole('cell')[0]!.textContent);

describe('the shared table', () => {
  it('cycles a column ascending, descending and back to arrival order, and shows missing values as "—"', () => {
    renderTable();
    const header = screen.getByRole('button', { name: 'Size' });
    const orders: Array<Array<string | null>> = [];
    for (let click = 0; click < 3; click++) {
      fireEvent.click(header);
      orders.push(firstColumn());
    }
    expect(orders).toEqual([
      ['notes.txt', 'avatar.png', 'report.pdf'],
      ['report.pdf', 'avatar.png', 'notes.txt'],
      ['avatar.png', 'report.pdf', 'notes.txt'],
    ]);
    expect(screen.getByText('—')).toBeTruthy();
  });

  it('searches, and disables the export when nothing is left', () => {
    renderTable();
    const exportButton = screen.getByRole('button', { name: /Export/ }) as HTMLButtonElement;
    expect(exportButton.disabled).toBe(false);
    fireEvent.change(screen.getByRole('textbox', { name: 'Search' }), { target: { value: ' NOTES ' } });
    expect(firstColumn()).toEqual(['notes.txt']);
    fireEvent.change(screen.getByRole('textbox', { name: 'Search' }), { target: { value: 'zzz' } });
    expect(exportButton.disabled).toBe(true);
  });

  it('shows its empty title without rows', () => {
    renderTable([]);
    expect(screen.getByText('No files')).toBeTruthy();
  });
});
