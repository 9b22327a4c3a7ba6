import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Pagination } from './pagination';
import { paginationView } from './pagination_math';

const labels = (page: number, total: number, perPage: number) =>
  paginationView(page, total, perPage).buttons.map((b) => (b.kind === 'gap' ? '…' : b.page));

describe('paginationView', () => {
  it.each([
    // page, total, perPage, pageCount, first, last
    [1, 0, 10, 1, 0, 0],
    [1, 5, 10, 1, 1, 5],
    [1, 10, 10, 1, 1, 10],
    [2, 11, 10, 2, 11, 11],
    [3, 95, 10, 10, 21, 30],
    [10, 95, 10, 10, 91, 95],
    [2, 60, 25, 3, 26, 50],
    [1, 95, 50, 2, 1, 50],
  ])('page %i of %i entries by %i: %i pages, %i to %i', (page, total, perPage, pageCount, first, last) => {
    expect(paginationView(page, total, perPage)).toMatchObject({ pageCount, first, last });
  });

  it.each([
    [0, 10, [1]],
    [40, 10, [1, 2, 3, 4]],
    [41, 10, [1, 2, 3, 4, '…', 5]],
    [95, 10, [1, 2, 3, 4, '…', 10]],
  ])('%i entries by %i list the pages %j', (total, perPage, want) => {
    expect(labels(1, total, perPage)).toEqual(want);
  });

  it.each([
    [1, 30, false, true],
    [2, 30, true, true],
    [3, 30, true, false],
    [1, 0, false, false],
  ])('page %i of %i entries: previous %s, next %s', (page, total, hasPrevious, hasNext) => {
    expect(paginationView(page, total, 10)).toMatchObject({ hasPrevious, hasNext });
  });

  it('holds a page beyond the end at the last page, so the range never reads backwards', () => {
    expect(paginationView(7, 25, 10)).toMatchObject({ page: 3, first: 21, last: 25, hasNext: false });
  });
});

describe('Pagination', () => {
  it('reads "Showing 0 to 0 of 0 entries" with one page and both arrows off when empty', () => {
    render(<Pagination page={1} total={0} perPage={10} onPage={() => {}} />);
    expect(screen.getByText('Showing 0 to 0 of 0 entries')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Previous page' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Next page' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: '1' }).getAttribute('aria-current')).toBe('page');
  });

  it('offers 1, 2, 3, 4, …, 10 for 95 entries of 10 and moves with the arrows and numbers', async () => {
    const onPage = vi.fn();
    render(<Pagination page={2} total={95} perPage={10} onPage={onPage} />);
    expect(screen.getByText('Showing 11 to 20 of 95 entries')).toBeTruthy();
    const numbers = screen.getAllByRole('button').map((b) => b.textContent).filter(Boolean);
    expect(numbers).toEqual(['1', '2', '3', '4', '10']);
    expect(screen.getByText('…')).toBeTruthy();
    expect(screen.getByRole('button', { name: '2' }).getAttribute('aria-current')).toBe('page');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Previous page' }));
    await user.click(screen.getByRole('button', { name: 'Next page' }));
    await user.click(screen.getByRole('button', { name: '10' }));
    expect(onPage.mock.calls).toEqual([[1], [3], [10]]);
  });

  it('turns "Next page" off on the last page', () => {
    render(<Pagination page={10} total={95} perPage={10} onPage={() => {}} />);
    expect(screen.getByText('Showing 91 to 95 of 95 entries')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Next page' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Previous page' })).toHaveProperty('disabled', false);
  });
});
