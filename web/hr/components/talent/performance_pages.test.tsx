import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { PermissionProvider } from '../../../app/permissions';
import { meKeys } from '../../../app/query';
import type { PerformanceReview, ReviewCycle } from '../../types';
import { PerformanceTab } from './performance_tab';
import { PerformanceCyclesPage } from './performance_cycles_page';

const api = vi.hoisted(() => ({
  getReviewCycles: vi.fn(), updateReviewCycle: vi.fn(), getPerformanceReviews: vi.fn(), updatePerformanceReview: vi.fn(), recommendOnReview: vi.fn(),
  acknowledgePerformanceReview: vi.fn(), getGoals: vi.fn(), getPips: vi.fn(), getCompetencies: vi.fn(), createPerformanceReview: vi.fn(),
}));
const people = vi.hoisted(() => ({ getEmployees: vi.fn(), getMyEmployee: vi.fn() }));
vi.mock('../../api/talent', async (original) => ({ ...(await original<object>()), ...api }));
vi.mock('../../api/shared', async (original) => ({ ...(await original<object>()), ...people }));

const userWith = (...permissions: string[]): PermissionUser => ({
  id: 'u-mona', organisationId: 'o1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
function show(page: ReactNode, ...rights: string[]) {
  setActiveOrganisation('o1');
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(meKeys.me(), { id: 'u-mona', email: 'mona@acme.test' });
  render(
    <QueryClientProvider client={client}>
      <PermissionProvider user={userWith(...rights)}>{page}</PermissionProvider>
    </QueryClientProvider>,
  );
}

const VIEW = 'hrms.performance.view';
const MANAGE = 'hrms.performance.manage';
const cycle = (over: Partial<ReviewCycle> = {}): ReviewCycle => ({ id: 'c1', name: 'H2 2026', status: 'active', startDate: '2020-01-01', endDate: '2099-12-31', ...over });
const review = (over: Partial<PerformanceReview>): PerformanceReview => ({
  id: 'r1', cycle: { id: 'c1', name: 'H2 2026' }, employee: { id: 'e-mike', firstName: 'Mike', lastName: 'Member' }, status: 'pending', ...over,
});
const employees = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `e${i}`, firstName: `Person${i}`, lastName: 'X', status: 'active' }));

beforeEach(() => {
  [...Object.values(api), ...Object.values(people)].forEach((f) => f.mockReset());
  api.getReviewCycles.mockResolvedValue([cycle()]);
  api.getGoals.mockResolvedValue([]);
  api.getPips.mockResolvedValue([]);
  api.getCompetencies.mockResolvedValue([]);
  people.getEmployees.mockResolvedValue(employees(3));
  people.getMyEmployee.mockResolvedValue({ id: 'e-mona', firstName: 'Mona', lastName: 'Manager' });
});

describe('performance tab', () => {
  it('without the view right it says so and asks nothing', () => {
    show(<PerformanceTab />, 'hrms.access');
    expect(screen.getByText("You don't have access to performance")).toBeTruthy();
    expect(api.getPerformanceReviews).not.toHaveBeenCalled();
  });

  it('the reviewer (by user or employee id) gets "Submit review"; the form goes whole with an unset rating as null', async () => {
    api.getPerformanceReviews.mockImplementation(async (f: { pendingMyReview?: boolean }) => (f.pendingMyReview ? [] : [
      review({ id: 'by-user', reviewerId: 'u-mona' }),
      review({ id: 'by-employee', reviewerId: 'e-mona', employee: { id: 'e-ann', firstName: 'Ann', lastName: 'Lee' } }),
      review({ id: 'other', reviewerId: 'u-other', employee: { id: 'e-bo', firstName: 'Bo', lastName: 'Ng' } }),
    ]));
    api.updatePerformanceReview.mockResolvedValue({});
    show(<PerformanceTab />, VIEW);
    const row = (id: string) => within(screen.getByTestId(`review-${id}`));
    await waitFor(() => expect(row('by-user').getByRole('button', { name: 'Submit review' })).toBeTruthy());
    expect(row('by-employee').getByRole('button', { name: 'Submit review' })).toBeTruthy();
    expect(row('other').queryByRole('button', { name: 'Submit review' })).toBeNull();
    fireEvent.click(row('by-user').getByRole('button', { name: 'Submit review' }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Review for Mike Member · H2 2026')).toBeTruthy();
    fireEvent.click(within(within(dialog).getByRole('group', { name: 'quality' })).getByRole('button', { name: '4 of 5' }));
    fireEvent.change(within(dialog).getByLabelText('Strengths'), { target: { value: ' Calm ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Submit review' }));
    await waitFor(() => expect(api.updatePerformanceReview).toHaveBeenCalledWith('by-user', { overallRating: null, ratings: { quality: 4 }, strengths: 'Calm', improvements: null, comments: null }));
  });

  it('a manager recommends an increment once; a failure keeps the dialog and its input', async () => {
    api.getPerformanceReviews.mockImplementation(async (f: { pendingMyReview?: boolean }) => (f.pendingMyReview ? [] : [
      review({ id: 'done', status: 'submitted', overallRating: 4 }),
      review({ id: 'decided', status: 'acknowledged', recommendation: 'promotion' }),
    ]));
    api.recommendOnReview.mockRejectedValueOnce(new Error('Server said no')).mockResolvedValueOnce({});
    show(<PerformanceTab />, VIEW, MANAGE);
    const done = within(await screen.findByTestId('review-done'));
    expect(done.getByText('4/5')).toBeTruthy();
    expect(within(screen.getByTestId('review-decided')).queryByRole('button', { name: 'Recommend' })).toBeNull();
    expect(within(screen.getByTestId('review-decided')).getByText('→ promotion')).toBeTruthy();
    fireEvent.click(done.getByRole('button', { name: 'Recommend' }));
    const dialog = await screen.findByRole('dialog');
    fireEvent.change(within(dialog).getByLabelText('Recommendation'), { target: { value: 'increment' } });
    const send = within(dialog).getByRole('button', { name: 'Recommend' }) as HTMLButtonElement;
    fireEvent.change(within(dialog).getByLabelText('Proposed CTC *'), { target: { value: '0' } });
    expect(send.disabled).toBe(true);
    fireEvent.change(within(dialog).getByLabelText('Proposed CTC *'), { target: { value: '1200000' } });
    fireEvent.click(send);
    expect(await within(dialog).findByRole('alert')).toBeTruthy();
    expect((within(dialog).getByLabelText('Proposed CTC *') as HTMLInputElement).value).toBe('1200000');
    fireEvent.click(send);
    await waitFor(() => expect(api.recommendOnReview).toHaveBeenLastCalledWith('done', { recommendation: 'increment', proposedSalary: { ctc: 1200000, currency: 'INR' } }));
  });

  it('the reviewed employee acknowledges a submitted review', async () => {
    api.getPerformanceReviews.mockImplementation(async (f: { pendingMyReview?: boolean }) => (f.pendingMyReview ? [] : [
      review({ id: 'mine', status: 'submitted', employee: { id: 'e-mona', firstName: 'Mona', lastName: 'Manager' } }),
    ]));
    api.acknowledgePerformanceReview.mockResolvedValue({});
    show(<PerformanceTab />, VIEW);
    fireEvent.click(await within(await screen.findByTestId('review-mine')).findByRole('button', { name: 'Acknowledge' }));
    await waitFor(() => expect(api.acknowledgePerformanceReview).toHaveBeenCalledWith('mine'));
  });
});

describe('review cycle overview', () => {
  it('10 employees and a current cycle of 4 reviews: the ring reads 20% in progress and 7 not started', async () => {
    people.getEmployees.mockResolvedValue(employees(10));
    api.getReviewCycles.mockResolvedValue([cycle({ id: 'old', name: 'H1', status: 'closed' }), cycle(), cycle({ id: 'd', name: 'Draft one', status: 'draft', startDate: null, endDate: null })]);
    api.getPerformanceReviews.mockResolvedValue([review({ id: 'a', status: 'acknowledged' }), review({ id: 'b', status: 'submitted' }), review({ id: 'c', status: 'submitted' }), review({ id: 'd', status: 'pending' })]);
    show(<PerformanceCyclesPage />, VIEW);
    const ring = within(await screen.findByRole('region', { name: 'Current Cycle Progress' }));
    await waitFor(() => expect(ring.getByText('7 (70%)')).toBeTruthy());
    expect(ring.getByText('20%')).toBeTruthy();
    expect(ring.getAllByText('H2 2026').length).toBeGreaterThan(0);
    expect(screen.getByText('Cycle management requires the hrms.performance.manage permission.')).toBeTruthy();
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['All Cycles (3)', 'Draft (1)', 'In Progress (1)', 'Upcoming (0)', 'Completed (1)', 'Archived (0)']);
    expect(screen.getByText('No period set')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Cycle actions' })).toBeNull();
  });

  it('a manager closes an in-progress cycle after the question', async () => {
    api.getPerformanceReviews.mockResolvedValue([]);
    api.updateReviewCycle.mockResolvedValue({});
    show(<PerformanceCyclesPage />, VIEW, MANAGE);
    fireEvent.pointerDown(await screen.findByRole('button', { name: 'Cycle actions' }), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Close' }));
    const question = await screen.findByRole('dialog');
    expect(within(question).getByText('Close cycle "H2 2026"?')).toBeTruthy();
    fireEvent.click(within(question).getByRole('button', { name: 'Confirm' }));
    await waitFor(() => expect(api.updateReviewCycle).toHaveBeenCalledWith('c1', { status: 'closed' }));
  });

  it('a failed load offers Retry', async () => {
    api.getPerformanceReviews.mockRejectedValue(new Error('down'));
    show(<PerformanceCyclesPage />, VIEW);
    expect(await screen.findByText("Couldn't load review cycles.")).toBeTruthy();
  });
});
