import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { PermissionProvider } from '../../../app/permissions';
import { meKeys } from '../../../app/query';
import type { Feedback, OneOnOne } from '../../types';
import { DevelopmentTab } from './development_tab';

const api = vi.hoisted(() => ({
  getFeedback: vi.fn(), giveFeedback: vi.fn(), getOneOnOnes: vi.fn(), createOneOnOne: vi.fn(), addOneOnOneActionItem: vi.fn(), updateOneOnOneActionItem: vi.fn(),
}));
const people = vi.hoisted(() => ({ getEmployees: vi.fn(), getMyEmployee: vi.fn() }));
vi.mock('../../api/talent', async (original) => ({ ...(await original<object>()), ...api }));
vi.mock('../../api/shared', async (original) => ({ ...(await original<object>()), ...people }));

const userWith = (...permissions: string[]): PermissionUser => ({
  id: 'u-mona', organisationId: 'o1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});
function show(...rights: string[]) {
  setActiveOrganisation('o1');
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(meKeys.me(), { id: 'u-mona', email: 'mona@acme.test' });
  client.setQueryData(['todos', 'o1'], []);
  render(
    <QueryClientProvider client={client}>
      <PermissionProvider user={userWith(...rights)}><DevelopmentTab /></PermissionProvider>
    </QueryClientProvider>,
  );
  return client;
}

const FEEDBACK = 'hrms.feedback.view';
const ONE_ON_ONE = 'hrms.oneonone.view';
const MANAGE = 'hrms.oneonone.manage';
const meeting = (over: Partial<OneOnOne> = {}): OneOnOne => ({
  id: 'o1', managerEmployeeId: 'e-mona', manager: { firstName: 'Mona', lastName: 'Manager' }, employeeId: 'e-mike',
  employee: { firstName: 'Mike', lastName: 'Member', designation: { title: 'Engineer' } }, scheduledAt: new Date(Date.now() + 86_400_000).toISOString(), durationMinutes: 30,
  status: 'scheduled', meetingId: 'meet-1', agendaItems: [], actionItems: [], notes: [], ...over,
});
const staff = [
  { id: 'e-mona', firstName: 'Mona', lastName: 'Manager' }, { id: 'e-mike', firstName: 'Mike', lastName: 'Member' }, { id: 'e-ann', firstName: 'Ann', lastName: 'Lee' },
];

beforeEach(() => {
  [...Object.values(api), ...Object.values(people)].forEach((f) => f.mockReset());
  api.getFeedback.mockResolvedValue([]);
  api.getOneOnOnes.mockResolvedValue([meeting()]);
  people.getEmployees.mockResolvedValue(staff);
  people.getMyEmployee.mockResolvedValue({ id: 'e-mona', firstName: 'Mona', lastName: 'Manager' });
});

describe('development tab', () => {
  it('without either view right it says so and asks nothing', () => {
    show('hrms.access');
    expect(screen.getByText("You don't have access to development")).toBeTruthy();
    expect(api.getFeedback).not.toHaveBeenCalled();
    expect(api.getOneOnOnes).not.toHaveBeenCalled();
  });

  it('"Join Meeting" opens the meeting view of the one-on-one’s meeting', async () => {
    show(ONE_ON_ONE);
    const detail = await screen.findByTestId('one-on-one-detail');
    expect(within(detail).getByText('Mike Member')).toBeTruthy();
    expect(within(detail).getByText(/Zentrova meeting linked/)).toBeTruthy();
    act(() => fireEvent.click(within(detail).getByRole('button', { name: /Join Meeting/ })));
    expect(useAppStore.getState().activeView).toBe('meeting');
    expect(useAppStore.getState().activeMeetingId).toBe('meet-1');
  });

  it('an outside link shows without its scheme and opens in a new window without opener or referrer; a non-web link offers nothing', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    api.getOneOnOnes.mockResolvedValue([
      meeting({ id: 'web', meetingId: null, meetingLink: 'https://meet.example.test/room-7' }),
      meeting({ id: 'bad', meetingId: null, meetingLink: 'javascript:alert(1)', scheduledAt: new Date(Date.now() + 2 * 86_400_000).toISOString() }),
    ]);
    show(ONE_ON_ONE);
    const detail = await screen.findByTestId('one-on-one-detail');
    expect(within(detail).getByText('meet.example.test/room-7')).toBeTruthy();
    fireEvent.click(within(detail).getByRole('button', { name: /Join Meeting/ }));
    await waitFor(() => expect(open).toHaveBeenCalledWith('https://meet.example.test/room-7', '_blank', 'noopener,noreferrer'));
    fireEvent.click(screen.getByTestId('one-on-one-bad'));
    const other = await screen.findByTestId('one-on-one-detail');
    await waitFor(() => expect(within(other).queryByRole('button', { name: /Join Meeting/ })).toBeNull());
    expect(within(other).queryByText(/alert/)).toBeNull();
    open.mockRestore();
  });

  it('an action item goes with its assignee and makes the to-do list stale; a done one cannot be undone', async () => {
    api.getOneOnOnes.mockResolvedValue([meeting({ actionItems: [{ id: 'a1', text: 'Old', status: 'done', externalTodoId: 't1', assignee: { firstName: 'Mike', lastName: 'Member' } }] })]);
    api.addOneOnOneActionItem.mockResolvedValue({});
    const client = show(ONE_ON_ONE);
    const detail = await screen.findByTestId('one-on-one-detail');
    expect(within(detail).getByRole('checkbox', { checked: true })).toHaveProperty('disabled', true);
    expect(within(detail).getByText('Mike Member · in tasks')).toBeTruthy();
    const add = () => within(detail).getAllByRole('button', { name: /Add/ }).at(-1)!;
    fireEvent.change(within(detail).getByLabelText('New action'), { target: { value: ' Draft plan ' } });
    expect(add()).toHaveProperty('disabled', true);
    fireEvent.change(within(detail).getByLabelText('Assignee'), { target: { value: 'e-mike' } });
    fireEvent.click(add());
    await waitFor(() => expect(api.addOneOnOneActionItem).toHaveBeenCalledWith('o1', { text: 'Draft plan', assigneeEmployeeId: 'e-mike' }));
    await waitFor(() => expect(client.getQueryState(['todos', 'o1'])?.isInvalidated).toBe(true));
    expect((within(detail).getByLabelText('New action') as HTMLInputElement).value).toBe('');
  });

  it('a member without an employee record picks the manager, and the report list leaves that manager out', async () => {
    people.getMyEmployee.mockRejectedValue(Object.assign(new Error('Not found'), { status: 404 }));
    api.createOneOnOne.mockResolvedValue({});
    show(ONE_ON_ONE, MANAGE);
    fireEvent.click(await screen.findByRole('button', { name: /Schedule 1:1/ }));
    const dialog = await screen.findByRole('dialog');
    fireEvent.change(within(dialog).getByLabelText('Manager'), { target: { value: 'e-ann' } });
    const reports = within(within(dialog).getByLabelText('Report')).getAllByRole('option').map((o) => o.textContent);
    expect(reports).toEqual(['Select…', 'Mona Manager', 'Mike Member']);
    fireEvent.change(within(dialog).getByLabelText('Report'), { target: { value: 'e-mike' } });
    fireEvent.change(within(dialog).getByLabelText('When'), { target: { value: '2027-01-05T09:30' } });
    fireEvent.change(within(dialog).getByLabelText('Minutes'), { target: { value: '' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Schedule' }));
    await waitFor(() => expect(api.createOneOnOne).toHaveBeenCalledWith({
      managerEmployeeId: 'e-ann', employeeId: 'e-mike', scheduledAt: new Date(2027, 0, 5, 9, 30).toISOString(), durationMinutes: 30, recurrence: 'none',
    }));
  });

  it('anonymous ticked under Constructive, then Recognition chosen, sends a named recognition; anonymous feedback shows no author', async () => {
    const anonymous: Feedback = { id: 'f1', employeeId: 'e-mona', employee: { firstName: 'Mona', lastName: 'Manager' }, kind: 'constructive', visibility: 'public', isAnonymous: true, message: 'Shorter calls', createdAt: new Date().toISOString() };
    api.getFeedback.mockResolvedValue([anonymous]);
    api.giveFeedback.mockResolvedValue({});
    show(FEEDBACK);
    const item = await screen.findByTestId('feedback-f1');
    expect(within(item).getByText('Anonymous')).toBeTruthy();
    expect(within(item).getByText('Public · just now')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /Give Feedback/ }));
    const form = screen.getByRole('group', { name: 'Give Feedback' });
    expect(within(within(form).getByLabelText('To')).queryByText('Mona Manager')).toBeNull();
    fireEvent.change(within(form).getByLabelText('To'), { target: { value: 'e-mike' } });
    fireEvent.click(within(form).getByRole('button', { name: 'Constructive' }));
    fireEvent.click(within(form).getByLabelText('Post anonymously (for constructive or request)'));
    fireEvent.click(within(form).getByRole('button', { name: 'Recognition' }));
    expect(within(form).queryByLabelText('Post anonymously (for constructive or request)')).toBeNull();
    fireEvent.change(within(form).getByLabelText('Message'), { target: { value: '  Great demo ' } });
    fireEvent.click(within(form).getByRole('button', { name: 'Send Feedback' }));
    await waitFor(() => expect(api.giveFeedback).toHaveBeenCalledWith({ employeeId: 'e-mike', kind: 'praise', visibility: 'public', isAnonymous: false, message: 'Great demo' }));
    await waitFor(() => expect(screen.queryByRole('group', { name: 'Give Feedback' })).toBeNull());
  });

  it('a refused feedback keeps the form and shows why', async () => {
    api.giveFeedback.mockRejectedValue(new Error('message is required'));
    show(FEEDBACK);
    fireEvent.click(await screen.findByRole('button', { name: /Give Feedback/ }));
    const form = screen.getByRole('group', { name: 'Give Feedback' });
    fireEvent.change(within(form).getByLabelText('To'), { target: { value: 'e-mike' } });
    fireEvent.change(within(form).getByLabelText('Message'), { target: { value: 'Hi' } });
    fireEvent.click(within(form).getByRole('button', { name: 'Send Feedback' }));
    expect(await within(form).findByRole('alert')).toBeTruthy();
    expect((within(form).getByLabelText('Message') as HTMLTextAreaElement).value).toBe('Hi');
  });
});
