import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../auth/active_organisation';
import { initialAppState, useAppStore } from '../../navigation';
import { usePaletteRecords } from './use_palette_records';

const getMeetings = vi.fn(async () => [{ id: 'm1', title: 'Standup', status: 'started' }]);
const getFiles = vi.fn(async () => [{ id: 'f1', originalName: 'plan.pdf', mimeType: 'application/pdf', size: 10 }]);
vi.mock('../../../calls/api', async (original) => ({ ...(await original<object>()), getMeetings: () => getMeetings() }));
vi.mock('../../api/calls/file_calls', async (original) => ({ ...(await original<object>()), getFiles: () => getFiles() }));

const member = (permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

function render(user: PermissionUser, searchOpen: boolean) {
  useAppStore.setState({ ...initialAppState(), searchOpen });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return renderHook(() => usePaletteRecords(user), { wrapper });
}

describe('the records the palette lists', () => {
  beforeEach(() => {
    getMeetings.mockClear();
    getFiles.mockClear();
    setActiveOrganisation('org-1');
  });
  afterEach(() => {
    cleanup();
    setActiveOrganisation(null);
  });

  it('reads nothing while the palette is closed', async () => {
    const { result } = render(member(['collaboration.meeting.view', 'collaboration.file.view']), false);
    await act(async () => {});
    expect([getMeetings.mock.calls.length, getFiles.mock.calls.length]).toEqual([0, 0]);
    expect(result.current).toEqual({ meetings: [], files: [] });
  });

  it.each([
    ['meetings and files', ['collaboration.meeting.view', 'collaboration.file.view'], ['Standup'], ['plan.pdf']],
    ['only meetings', ['collaboration.meeting.view'], ['Standup'], []],
    ['only files', ['collaboration.file.view'], [], ['plan.pdf']],
  ])('reads %s for a member who may open them', async (_case, permissions, meetings, files) => {
    const { result } = render(member(permissions), true);
    await waitFor(() => expect(result.current.meetings.map((m) => m.title)).toEqual(meetings));
    await waitFor(() => expect(result.current.files.map((f) => f.originalName)).toEqual(files));
    expect(getMeetings).toHaveBeenCalledTimes(meetings.length);
    expect(getFiles).toHaveBeenCalledTimes(files.length);
  });
});
