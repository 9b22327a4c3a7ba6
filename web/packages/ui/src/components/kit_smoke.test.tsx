import { useState } from 'react';
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Inbox, Plus } from 'lucide-react';
import { configureUiKit } from '../ui_kit_settings';
import { ActiveBadge } from './active_badge';
import { Avatar, AvatarFallback } from './avatar';
import { Badge } from './badge';
import { Button } from './button';
import { Card, CardHeader, CardText, CardTitle } from './card';
import { Dialog, DialogClose, DialogContent, DialogDescription, DialogHeader, DialogTitle } from './dialog';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from './dropdown_menu';
import { EmptyState } from './empty_state';
import { ErrorState } from './error_state';
import { FilterDropdown } from './filter_dropdown';
import { Input } from './input';
import { PageHeader } from './page_header';
import { PrimaryActionButton } from './primary_action_button';
import { ListSkeleton, Skeleton } from './skeleton';
import { TableToolbar } from './table_toolbar';
import { Tooltip, TooltipContent, TooltipTrigger } from './tooltip';
import { UserAvatar } from './user_avatar';
import { useAvatarUrl } from './use_avatar_url';

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});
afterEach(() => configureUiKit({ downloadFile: null }));

describe('UI kit renders', () => {
  it('shows plain pieces with their texts', () => {
    render(
      <>
        <Button variant="destructive" size="sm" disabled>
          Delete
        </Button>
        <Button asChild variant="ghost">
          <a href="#x">Link</a>
        </Button>
        <Input placeholder="Name" />
        <Badge variant="mention">@you</Badge>
        <Card>
          <CardHeader>
            <CardTitle>Title</CardTitle>
            <Button size="icon" aria-label="More" />
          </CardHeader>
          <CardText>Small text</CardText>
        </Card>
        <Avatar>
          <AvatarFallback>AL</AvatarFallback>
        </Avatar>
        <Skeleton className="h-4" />
        <ListSkeleton />
        <PageHeader title="Employees">
          <PrimaryActionButton icon={Plus} label="Add employee" />
        </PageHeader>
        <EmptyState icon={Inbox} title="Nothing here" description="No entries yet." action={<Button>Create</Button>} />
        <ActiveBadge active />
        <ActiveBadge active={false} />
      </>,
    );
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('link', { name: 'Link' }).className).toContain('inline-flex');
    expect(screen.getByPlaceholderText('Name')).toBeTruthy();
    expect(screen.getByText('AL')).toBeTruthy();
    expect(screen.getAllByTestId('list-skeleton-row')).toHaveLength(4);
    expect(screen.getByRole('heading', { name: 'Employees' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Add employee' })).toBeTruthy();
    expect(screen.getByText('Nothing here')).toBeTruthy();
    expect(screen.getByText('Active').getAttribute('data-variant')).toBe('success');
    expect(screen.getByText('Inactive').getAttribute('data-variant')).toBe('error');
  });

  it.each([
    [undefined, 'Check your connection and try again.'],
    ['The server is busy.', 'The server is busy.'],
  ])('ErrorState with message %j reads %j and retries', async (message, want) => {
    const onRetry = vi.fn();
    render(<ErrorState message={message} onRetry={onRetry} />);
    expect(screen.getByText('Something went wrong')).toBeTruthy();
    expect(screen.getByText(want)).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(onRetry).toHaveBeenCalledOnce();
  });

  it('opens a controlled dialog and closes it', async () => {
    function Harness() {
      const [open, setOpen] = useState(true);
      return (
        <Dialog open={open} onOpenChange={setOpen}>
          <DialogContent>
            <DialogHeader>
              <DialogTitle>Rename</DialogTitle>
              <DialogDescription>Pick a new name.</DialogDescription>
            </DialogHeader>
            <DialogClose asChild>
              <Button>Cancel</Button>
            </DialogClose>
          </DialogContent>
        </Dialog>
      );
    }
    render(<Harness />);
    expect(screen.getByRole('dialog', { name: 'Rename' }).className).toContain('max-w-[672px]');
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('a dialog with dismissible %s shows %i close button and closes on Escape only when dismissible', async (dismissible, closeButtons) => {
    const onOpenChange = vi.fn();
    render(
      <Dialog open onOpenChange={onOpenChange}>
        <DialogContent dismissible={dismissible}>
          <DialogTitle>Step</DialogTitle>
        </DialogContent>
      </Dialog>,
    );
    expect(screen.queryAllByRole('button', { name: 'Close' })).toHaveLength(closeButtons);
    await userEvent.keyboard('{Escape}');
    expect(onOpenChange).toHaveBeenCalledTimes(dismissible ? 1 : 0);
  });

  it('opens a menu and picks an item', async () => {
    const onSelect = vi.fn();
    render(
      <DropdownMenu>
        <DropdownMenuTrigger>Actions</DropdownMenuTrigger>
        <DropdownMenuContent>
          <DropdownMenuItem onSelect={onSelect}>Edit</DropdownMenuItem>
          <DropdownMenuSeparator />
          <DropdownMenuItem inset>Archive</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>,
    );
    await userEvent.click(screen.getByRole('button', { name: 'Actions' }));
    expect(screen.getByRole('menuitem', { name: 'Archive' }).className).toContain('pl-8');
    await userEvent.click(screen.getByRole('menuitem', { name: 'Edit' }));
    expect(onSelect).toHaveBeenCalledOnce();
  });

  it('shows a tooltip that is open', () => {
    render(
      <Tooltip open>
        <TooltipTrigger>Help</TooltipTrigger>
        <TooltipContent>More about this</TooltipContent>
      </Tooltip>,
    );
    expect(screen.getByRole('tooltip').textContent).toBe('More about this');
  });

  it('FilterDropdown shows the chosen option and reports a new one', async () => {
    const onChange = vi.fn();
    const options = [
      { value: 'all', label: 'All time' },
      { value: '7d', label: 'Last 7 days' },
    ];
    render(<FilterDropdown label="Period" value="7d" options={options} onChange={onChange} />);
    const trigger = screen.getByRole('button', { name: /Period/ });
    expect(trigger.textContent).toBe('Period:Last 7 days');
    await userEvent.click(trigger);
    await userEvent.click(screen.getByRole('menuitem', { name: 'All time' }));
    expect(onChange).toHaveBeenCalledWith('all');
  });

  it('TableToolbar changes the page size and reports the search text', async () => {
    const onQuery = vi.fn();
    const onPerPage = vi.fn();
    render(<TableToolbar query="" onQuery={onQuery} perPage={10} onPerPage={onPerPage} />);
    expect(screen.getByText('Row Per Page')).toBeTruthy();
    expect(screen.getByText('Entries')).toBeTruthy();
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search' }), 'a');
    expect(onQuery).toHaveBeenCalledWith('a');
    await userEvent.click(screen.getByRole('button', { name: 'Row Per Page' }));
    await userEvent.click(screen.getByRole('menuitem', { name: '25' }));
    expect(onPerPage).toHaveBeenCalledWith(25);
  });

  it('TableToolbar without a page-size handler shows the size as a number, 10 by default', () => {
    render(<TableToolbar query="" onQuery={() => {}} />);
    expect(screen.queryByRole('button', { name: 'Row Per Page' })).toBeNull();
    expect(screen.getByText('10')).toBeTruthy();
  });
});

describe('avatars', () => {
  function stubObjectUrls() {
    let n = 0;
    const revoked: string[] = [];
    // jsdom has no object addresses; these stand in for the browser's.
    Object.assign(URL, {
      createObjectURL: () => `blob:avatar-${++n}`,
      revokeObjectURL: (u: string) => void revoked.push(u),
    });
    return revoked;
  }

  function Probe({ id }: { id: string | null }) {
    return <output>{useAvatarUrl(id) ?? 'none'}</output>;
  }

  it('downloads the picture, and releases it when the id changes and when it goes', async () => {
    const revoked = stubObjectUrls();
    const downloadFile = vi.fn(async () => new Blob(['x']));
    configureUiKit({ downloadFile });
    const { rerender, unmount } = render(<Probe id="f1" />);
    expect(screen.getByRole('status').textContent).toBe('none');
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('blob:avatar-1'));
    rerender(<Probe id="f2" />);
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('blob:avatar-2'));
    expect(revoked).toEqual(['blob:avatar-1']);
    unmount();
    expect(revoked).toEqual(['blob:avatar-1', 'blob:avatar-2']);
    expect(downloadFile.mock.calls).toEqual([['f1'], ['f2']]);
  });

  it.each([
    ['no id', null, async () => new Blob(['x'])],
    ['a failed download', 'f1', async () => Promise.reject(new Error('404'))],
  ])('has no picture with %s', async (_, id, download) => {
    stubObjectUrls();
    configureUiKit({ downloadFile: vi.fn(download) });
    render(<Probe id={id} />);
    await act(async () => {});
    expect(screen.getByRole('status').textContent).toBe('none');
  });

  it.each([
    [{ firstName: 'Ann', lastName: 'Lee' }, 'Ann Lee'],
    [{ email: 'bob@example.com' }, 'bob'],
    [null, 'User'],
  ])('UserAvatar of %j is labelled %j with a person icon', (user, name) => {
    render(<UserAvatar user={user} />);
    expect(screen.getByLabelText(name).querySelector('svg')).toBeTruthy();
  });
});
