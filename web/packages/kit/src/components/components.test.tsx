import { useState } from 'react';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { configureUiKit, useConfirm, type NativeConfirm } from '@zentrova-one/ui';
import { EmptyState, TableToolbar } from '@zentrova-one/ui';
import type { StatusAction } from '../status_flow';
import { ListPage, type ListColumn } from './list_page';
import { StatusActions } from './status_actions';
import { MonthGrid } from './month_grid';
import type { PagerForm } from '../list';

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

interface Row {
  id: string;
  name: string;
}
const makeRows = (n: number): Row[] => Array.from({ length: n }, (_, i) => ({ id: `r${i + 1}`, name: `Row ${i + 1}` }));
const columns: ListColumn<Row>[] = [{ key: 'name', header: 'Name', cell: (r) => r.name }];

function Harness({ initial, pager, perPageOptions }: { initial: number; pager?: PagerForm; perPageOptions?: number[] }) {
  const [rows, setRows] = useState(makeRows(initial));
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const shown = rows.filter((r) => r.name.includes(query));
  return (
    <>
      <input aria-label="Search" value={query} onChange={(e) => setQuery(e.target.value)} />
      <button onClick={() => setRows(makeRows(12))}>Shrink</button>
      <ListPage
        label="Claims"
        rows={shown}
        columns={columns}
        rowKey={(r) => r.id}
        pager={pager}
        perPageOptions={perPageOptions}
        summary={pager === 'five-and-last' ? (a, b, n) => `Showing ${a}–${b} of ${n} employees` : 'entries'}
        resetKey={query}
        empty={<EmptyState title={rows.length ? 'No claims match the current filters.' : 'No expense claims'} />}
        selection={{ selected, onChange: setSelected }}
      />
    </>
  );
}

const pageButtons = () =>
  within(screen.getByRole('navigation'))
    .getAllByRole('button')
    .map((b) => b.getAttribute('aria-label') ?? b.textContent)
    .concat(within(screen.getByRole('navigation')).queryAllByText('…').map(() => '…'));
const shownNames = () => screen.getAllByRole('row').slice(1).map((r) => r.textContent);

describe('ListPage', () => {
  it('pages 95 rows ten at a time with 1–4, "…" and the last page', async () => {
    const user = userEvent.setup();
    render(<Harness initial={95} />);
    expect(screen.getByText('Showing 1 to 10 of 95 entries')).toBeTruthy();
    expect(pageButtons()).toEqual(['Previous page', '1', '2', '3', '4', '10', 'Next page', '…']);
    expect(screen.getByRole('button', { name: 'Previous page' })).toHaveProperty('disabled', true);
    await user.click(screen.getByRole('button', { name: '10' }));
    expect(shownNames()).toEqual(['Row 91', 'Row 92', 'Row 93', 'Row 94', 'Row 95']);
    expect(screen.getByRole('button', { name: '10' }).getAttribute('aria-current')).toBe('page');
    expect(screen.getByRole('button', { name: 'Next page' })).toHaveProperty('disabled', true);
  });

  it('returns to page 1 on a new search and shows the last page when the list shrinks', async () => {
    const user = userEvent.setup();
    render(<Harness initial={95} />);
    await user.click(screen.getByRole('button', { name: '4' }));
    await user.type(screen.getByLabelText('Search'), '1');
    expect(screen.getByText('Showing 1 to 10 of 19 entries')).toBeTruthy();
    await user.clear(screen.getByLabelText('Search'));
    await user.click(screen.getByRole('button', { name: '10' }));
    await user.click(screen.getByRole('button', { name: 'Shrink' }));
    expect(screen.getByText('Showing 11 to 12 of 12 entries')).toBeTruthy();
  });

  it('uses the five-and-last form with its own summary and a page-size choice that returns to page 1', async () => {
    const user = userEvent.setup();
    render(<Harness initial={70} pager="five-and-last" perPageOptions={[10, 25, 50]} />);
    expect(pageButtons()).toEqual(['Previous page', '1', '2', '3', '4', '5', '7', 'Next page', '…']);
    await user.click(screen.getByRole('button', { name: '7' }));
    expect(screen.getByText('Showing 61–70 of 70 employees')).toBeTruthy();
    await user.selectOptions(screen.getByLabelText('Rows per page'), '25 / page');
    expect(screen.getByText('Showing 1–25 of 70 employees')).toBeTruthy();
  });

  it('follows a page size the caller holds (the "Row Per Page" toolbar) and returns to page 1', async () => {
    const user = userEvent.setup();
    function Toolbar() {
      const [perPage, setPerPage] = useState(10);
      return (
        <ListPage
          label="Assets"
          rows={makeRows(60)}
          columns={columns}
          rowKey={(r) => r.id}
          perPage={perPage}
          onPerPage={setPerPage}
          toolbar={<TableToolbar query="" onQuery={() => undefined} perPage={perPage} onPerPage={setPerPage} />}
          empty={null}
        />
      );
    }
    render(<Toolbar />);
    await user.click(screen.getByRole('button', { name: '3' }));
    expect(screen.getByText('Showing 21 to 30 of 60 entries')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Row Per Page' }));
    await user.click(await screen.findByRole('menuitem', { name: '25' }));
    expect(screen.getByText('Showing 1 to 25 of 60 entries')).toBeTruthy();
  });

  it('selects the rows of the shown page from the header box and clears them', async () => {
    const user = userEvent.setup();
    render(<Harness initial={15} />);
    await user.click(screen.getByLabelText('Select all rows on this page'));
    expect(screen.getByText('10 selected')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: '2' }));
    await user.click(screen.getAllByLabelText('Select row')[0]!);
    expect(screen.getByText('11 selected')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Clear' }));
    expect(screen.queryByText(/selected$/)).toBeNull();
  });

  it('tells an empty list from a filtered-out one', async () => {
    const user = userEvent.setup();
    render(<Harness initial={3} />);
    await user.type(screen.getByLabelText('Search'), 'zzz');
    expect(screen.getByText('No claims match the current filters.')).toBeTruthy();
    expect(screen.queryByRole('navigation')).toBeNull();
  });
});

describe('ListPage over rows the server paged', () => {
  function ServerPaged() {
    const [selected, setSelected] = useState<Set<string>>(new Set());
    const rows = Array.from({ length: 25 }, (_, i) => ({ id: `r${i}`, name: `Server row ${i}` }));
    return (
      <ListPage
        label="Server rows"
        rows={rows}
        columns={[{ key: 'name', header: 'Name', cell: (r) => r.name }]}
        rowKey={(r) => r.id}
        perPage={10}
        empty={<p>None</p>}
        selection={{ selected, onChange: setSelected, actions: <button type="button">Mark all</button> }}
        footer={<p>Page 2 of 3</p>}
      />
    );
  }

  it('shows every row given with the caller\'s footer instead of the pager, and bulk actions beside the count', async () => {
    const user = userEvent.setup();
    render(<ServerPaged />);
    expect(screen.getAllByRole('row')).toHaveLength(26);
    expect(screen.getByText('Page 2 of 3')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Next page' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Mark all' })).toBeNull();
    await user.click(screen.getByLabelText('Select all rows on this page'));
    expect(screen.getByRole('status').textContent).toContain('25 selected');
    expect(within(screen.getByRole('status')).getByRole('button', { name: 'Mark all' })).toBeTruthy();
  });
});

describe('StatusActions', () => {
  const table: StatusAction[] = [
    { action: 'approve', label: 'Approve', from: ['submitted'], to: 'approved', right: 'hrms.expense.approve' },
    { action: 'reject', label: 'Reject', from: ['submitted'], to: 'rejected', right: 'hrms.expense.approve', note: { label: 'Rejection note' } },
    { action: 'cancel', label: 'Cancel claim', from: ['submitted'], to: 'cancelled', confirm: 'Cancel this claim?' },
  ];

  const setup = (can: (r: string) => boolean = () => true) => {
    const onAction = vi.fn().mockResolvedValue(undefined);
    render(<StatusActions table={table} status="submitted" can={can} onAction={onAction} />);
    return { onAction, user: userEvent.setup() };
  };

  it('sends the typed rejection note', async () => {
    const { onAction, user } = setup();
    await user.click(screen.getByRole('button', { name: 'Reject' }));
    const prompt = await screen.findByTestId('note-prompt');
    await user.type(within(prompt).getByLabelText('Rejection note'), 'Receipt missing');
    await user.click(within(prompt).getByRole('button', { name: 'Reject' }));
    await waitFor(() => expect(onAction).toHaveBeenCalledWith('reject', { reviewNote: 'Receipt missing' }));
  });

  it('sends no note when none was typed, and nothing at all when the prompt is cancelled', async () => {
    const { onAction, user } = setup();
    await user.click(screen.getByRole('button', { name: 'Reject' }));
    await user.click(within(await screen.findByTestId('note-prompt')).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByTestId('note-prompt')).toBeNull());
    expect(onAction).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: 'Reject' }));
    await user.click(within(await screen.findByTestId('note-prompt')).getByRole('button', { name: 'Reject' }));
    await waitFor(() => expect(onAction).toHaveBeenCalledWith('reject', {}));
  });

  it('asks before acting and acts only on OK', async () => {
    const { onAction, user } = setup();
    await user.click(screen.getByRole('button', { name: 'Cancel claim' }));
    const dialog = await screen.findByTestId('confirm-dialog');
    expect(dialog.textContent).toContain('Cancel this claim?');
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByTestId('confirm-dialog')).toBeNull());
    expect(onAction).not.toHaveBeenCalled();
    await user.click(screen.getByRole('button', { name: 'Cancel claim' }));
    await user.click(within(await screen.findByTestId('confirm-dialog')).getByRole('button', { name: 'Cancel claim' }));
    await waitFor(() => expect(onAction).toHaveBeenCalledWith('cancel', {}));
  });

  it('hides the actions whose right the member lacks', () => {
    setup((right) => right !== 'hrms.expense.approve');
    expect(screen.queryByRole('button', { name: 'Approve' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Cancel claim' })).toBeTruthy();
  });
});

describe('async confirm', () => {
  function Asker({ onAnswer }: { onAnswer: (ok: boolean) => void }) {
    const { confirm, dialog } = useConfirm();
    return (
      <>
        <button onClick={() => void confirm({ message: 'Delete this?', confirmLabel: 'Delete' }).then(onAnswer)}>Ask</button>
        {dialog}
      </>
    );
  }

  afterEach(() => configureUiKit({ nativeConfirm: null }));

  it.each([true, false])('asks the native question where there is one (answer %s)', async (answer) => {
    const native = vi.fn<NativeConfirm>().mockResolvedValue(answer);
    configureUiKit({ nativeConfirm: native });
    const onAnswer = vi.fn();
    render(<Asker onAnswer={onAnswer} />);
    await userEvent.click(screen.getByRole('button', { name: 'Ask' }));
    await waitFor(() => expect(onAnswer).toHaveBeenCalledWith(answer));
    expect(native).toHaveBeenCalledWith({ message: 'Delete this?', confirmLabel: 'Delete', cancelLabel: 'Cancel' });
    expect(screen.queryByTestId('confirm-dialog')).toBeNull();
  });

  it('falls back to the kit\'s dialog when the native question fails', async () => {
    configureUiKit({ nativeConfirm: () => Promise.reject(new Error('no dialog')) });
    const onAnswer = vi.fn();
    render(<Asker onAnswer={onAnswer} />);
    await userEvent.click(screen.getByRole('button', { name: 'Ask' }));
    await userEvent.click(within(await screen.findByTestId('confirm-dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(onAnswer).toHaveBeenCalledWith(true));
  });
});

describe('MonthGrid', () => {
  it('starts a month on its weekday and folds a busy day into "+n more"', async () => {
    const onDay = vi.fn();
    const items = new Map([['2026-04-08', ['a', 'b', 'c', 'd', 'e'].map((t) => ({ id: t, title: `Item ${t}` }))]]);
    render(<MonthGrid label="April 2026" year={2026} month={4} itemsByDate={items} today="2026-04-08" onDayClick={onDay} />);
    // 1 April 2026 is a Wednesday: three blank cells first.
    expect(document.querySelectorAll('[data-blank]')).toHaveLength(3);
    const day = screen.getByRole('gridcell', { name: '2026-04-08' });
    expect(day.getAttribute('aria-current')).toBe('date');
    expect(within(day).getByText('+2 more')).toBeTruthy();
    expect(within(day).queryByText('Item d')).toBeNull();
    await userEvent.click(day);
    expect(onDay).toHaveBeenCalledWith('2026-04-08');
  });
});
