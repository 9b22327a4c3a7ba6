import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import type { SearchResult, ServerResultKinds } from './search_entries';
import { SearchPalette } from './search_palette';
import { registerSearchSources } from './search_sources';
import { usePaletteSources } from './use_palette_sources';
import { SEARCH_DEBOUNCE_MS } from './use_server_search';

// Stand-ins for the kinds the features' search sources declare.
const KINDS: ServerResultKinds = {
  message: { label: 'Message', entry: (r) => ({ view: 'channel', params: { channelId: r.metadata?.channelId ?? r.resourceId } }) },
  user: { label: 'Member', entry: (r) => ({ view: 'members', userId: r.resourceId }) },
  employee: { label: 'Employee', entry: () => ({ view: 'hrms' }) },
};

function deferred() {
  let resolve!: (value: SearchResult[]) => void;
  const promise = new Promise<SearchResult[]>((r) => (resolve = r));
  return { promise, resolve };
}

const result = (title: string): SearchResult => ({ id: title, resourceType: 'message', resourceId: title, title, content: title });

function renderPalette(search: (q: string) => Promise<SearchResult[]>) {
  const onChoose = vi.fn();
  render(
    <SearchPalette
      open
      onOpenChange={() => {}}
      organisationId="org-1"
      localEntries={[{ id: 'c1', type: 'Channel', title: '#alpha-team', subtitle: 'Workspace channel', view: 'channel', params: { channelId: 'c1' } }]}
      onChoose={onChoose}
      search={search}
      serverKinds={KINDS}
    />,
  );
  return { onChoose, field: screen.getByLabelText('Search messages, channels, files, tasks, members...') };
}

async function settle(ms = SEARCH_DEBOUNCE_MS) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
}

describe('SearchPalette', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sends one request after the typing stops', async () => {
    const search = vi.fn(async () => [] as SearchResult[]);
    const { field } = renderPalette(search);
    for (const text of ['a', 'al', 'alp']) {
      fireEvent.change(field, { target: { value: text } });
      await settle(100);
    }
    await settle();
    expect(search).toHaveBeenCalledTimes(1);
    expect(search).toHaveBeenCalledWith('alp', expect.objectContaining({ types: [] }));
  });

  it('never lets a slow early answer replace a later one', async () => {
    const early = deferred();
    const late = deferred();
    const search = vi.fn().mockReturnValueOnce(early.promise).mockReturnValueOnce(late.promise);
    const { field } = renderPalette(search);

    fireEvent.change(field, { target: { value: 'alpha' } });
    await settle();
    fireEvent.change(field, { target: { value: 'alpha plan' } });
    await settle();
    expect(search).toHaveBeenCalledTimes(2);

    await act(async () => late.resolve([result('alpha plan for Q3')]));
    await act(async () => early.resolve([result('alpha stale answer')]));

    expect(screen.getByRole('option', { name: /alpha plan for Q3/ })).toBeTruthy();
    expect(screen.queryByRole('option', { name: /alpha stale answer/ })).toBeNull();
  });

  it('keeps local entries and opens the chosen one with Enter', async () => {
    const search = vi.fn(async () => [] as SearchResult[]);
    const { field, onChoose } = renderPalette(search);
    fireEvent.change(field, { target: { value: 'alpha-t' } });
    await settle();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onChoose).toHaveBeenCalledWith(expect.objectContaining({ view: 'channel', params: { channelId: 'c1' } }));
  });

  it('a failed search leaves the local entries and no error', async () => {
    const search = vi.fn(async () => {
      throw new Error('offline');
    });
    const { field } = renderPalette(search);
    fireEvent.change(field, { target: { value: 'alpha' } });
    await settle();
    expect(screen.getByRole('option', { name: /#alpha-team/ })).toBeTruthy();
    expect(screen.getByTestId('search-count').textContent).toBe('1 results');
  });

  it('the Members tab never asks the server', async () => {
    const search = vi.fn(async () => [] as SearchResult[]);
    const { field } = renderPalette(search);
    fireEvent.click(screen.getByRole('tab', { name: 'Members' }));
    fireEvent.change(field, { target: { value: 'mona' } });
    await settle();
    expect(search).not.toHaveBeenCalled();
  });

  it('merges server answers with local members and admin sections, and offers nothing the member may not open', async () => {
    const search = vi.fn(async () => [
      { id: 'user:u1', resourceType: 'user', resourceId: 'u1', title: 'Mona Manager', content: 'mona@acme.test' },
      { id: 'message:m1', resourceType: 'message', resourceId: 'm1', content: 'Mona reviews on Thursday', metadata: { channelId: 'c9' } },
      { id: 'employee:e1', resourceType: 'employee', resourceId: 'e1', title: 'Mona (employee record)' },
    ] as SearchResult[]);
    const onChoose = vi.fn();
    render(
      <SearchPalette
        open
        onOpenChange={() => {}}
        organisationId="org-1"
        localEntries={[{ id: 'u1', type: 'Member', title: 'Mona Manager', subtitle: 'Manager', view: 'members', userId: 'u1', sourceKey: 'user:u1' }]}
        adminEntries={[{ id: 'people', type: 'Admin', title: 'Admin: People', subtitle: 'Mona and the rest of the directory.', view: 'admin', params: { adminSection: 'people' }, sourceKey: 'admin-section:people' }]}
        onChoose={onChoose}
        search={search}
        canOpen={(view) => view !== 'hrms'}
        serverKinds={KINDS}
      />,
    );
    fireEvent.change(screen.getByLabelText('Search messages, channels, files, tasks, members...'), { target: { value: 'mona' } });
    await settle();
    const titles = screen.getAllByRole('option').map((o) => o.textContent);
    expect(titles).toEqual([
      expect.stringMatching(/^Member\s*Mona Manager/),
      expect.stringMatching(/^Message\s*Mona reviews on Thursday/),
      expect.stringMatching(/^Admin\s*Admin: People/),
    ]);
    fireEvent.click(screen.getByRole('option', { name: /Mona reviews on Thursday/ }));
    expect(onChoose).toHaveBeenCalledWith(expect.objectContaining({ view: 'channel', params: { channelId: 'c9' } }));
  });

  it('labels and opens a server result as the registered source that declares its kind says', async () => {
    const off = registerSearchSources([
      { id: 'rooms', order: 5, serverKinds: { 'war-room': { label: 'War room', entry: (r) => ({ view: 'meeting', params: { meetingId: r.resourceId } }) } } },
    ]);
    const client = new QueryClient();
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    const { result } = renderHook(() => usePaletteSources(), { wrapper });
    off();
    const search = vi.fn(async () => [{ id: 'war-room:w1', resourceType: 'war-room', resourceId: 'w1', title: 'Launch night' }] as SearchResult[]);
    const onChoose = vi.fn();
    render(
      <SearchPalette open onOpenChange={() => {}} organisationId="org-1" localEntries={[]} onChoose={onChoose} search={search} serverKinds={result.current.serverKinds} />,
    );
    fireEvent.change(screen.getByLabelText('Search messages, channels, files, tasks, members...'), { target: { value: 'launch' } });
    await settle();
    fireEvent.click(screen.getByRole('option', { name: /War room\s*Launch night/ }));
    expect(onChoose).toHaveBeenCalledWith(expect.objectContaining({ type: 'War room', view: 'meeting', params: { meetingId: 'w1' } }));
  });
});
