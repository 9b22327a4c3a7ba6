// The views, their access and the notification routes, registered as at start-up.
import '../../app/features';
import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../app/auth';
import { meetingEntries, usePaletteMeetings } from './meeting_search';

const getMeetings = vi.fn(async () => [{ id: 'm1', title: 'Standup', status: 'started' }]);
vi.mock('../api', async (original) => ({ ...(await original<object>()), getMeetings: () => getMeetings() }));

const member = (permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

describe('meeting palette entries', () => {
  const at = (d: Date) => `AT ${d.toISOString()}`;

  it.each([
    ['a started meeting', { status: 'started', scheduledAt: '2026-03-04T09:30:00Z' }, 'Live'],
    ['an ended meeting', { status: 'ended', scheduledAt: '2026-03-04T09:30:00Z' }, 'Ended'],
    ['a scheduled meeting', { status: 'scheduled', scheduledAt: '2026-03-04T09:30:00Z' }, 'AT 2026-03-04T09:30:00.000Z'],
    ['a meeting without a time', { status: 'scheduled', scheduledAt: null }, 'Upcoming'],
    ['a time that does not parse', { status: 'scheduled', scheduledAt: 'soon' }, 'Upcoming'],
  ])('says when %s is', (_case, fields, subtitle) => {
    expect(meetingEntries([{ id: 'm1', title: 'Standup', ...fields }], at)[0]!.subtitle).toBe(subtitle);
  });

  it.each([
    ['voice_room', 'voice'],
    ['voice_call', 'voice'],
    ['meeting', 'meeting'],
    ['call', 'meeting'],
    [undefined, 'meeting'],
  ])('opens a meeting of type %s in the %s view with its id', (type, view) => {
    expect(meetingEntries([{ id: 'm1', title: 'Standup', type, status: 'scheduled' }])).toEqual([
      { id: 'm1', type: 'Meeting', title: 'Standup', subtitle: 'Upcoming', view, params: { meetingId: 'm1' } },
    ]);
  });

  it('shows a scheduled time as short month, day, hour and minute', () => {
    const subtitle = meetingEntries([{ id: 'm1', title: 'Standup', status: 'scheduled', scheduledAt: '2026-03-04T09:30:00' }])[0]!.subtitle;
    expect(subtitle).toBe(new Date('2026-03-04T09:30:00').toLocaleString(undefined, { month: 'short', day: 'numeric', hour: '2-digit', minute: '2-digit' }));
    expect(subtitle).toMatch(/30/);
    expect(subtitle).not.toMatch(/2026/);
  });
});

describe('the meetings the palette lists', () => {
  function render(user: PermissionUser, open: boolean) {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    return renderHook(() => usePaletteMeetings(user, open), { wrapper });
  }
  beforeEach(() => {
    getMeetings.mockClear();
    setActiveOrganisation('org-1');
  });
  afterEach(() => {
    cleanup();
    setActiveOrganisation(null);
  });

  it('reads nothing while the palette is closed', async () => {
    const { result } = render(member(['collaboration.meeting.view']), false);
    await act(async () => {});
    expect(getMeetings).not.toHaveBeenCalled();
    expect(result.current).toEqual([]);
  });

  it.each([
    ['reads them for a member who may open them', ['collaboration.meeting.view'], ['Standup']],
    ['reads nothing for a member who may not', ['collaboration.file.view'], []],
  ])('%s', async (_case, permissions, titles) => {
    const { result } = render(member(permissions), true);
    await waitFor(() => expect(result.current.map((m) => m.title)).toEqual(titles));
    expect(getMeetings).toHaveBeenCalledTimes(titles.length);
  });
});
