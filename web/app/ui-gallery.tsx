/**
 * A page for looking at every piece of the UI kit in one theme (development only: open
 * /ui-gallery.html on the dev server, add ?theme=dark for the dark set, ?dialog=1 to open the dialog).
 */
import { StrictMode, useEffect, useState, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { Bell, Inbox, MoreHorizontal, Pencil, Plus, Settings, Trash2 } from 'lucide-react';
import {
  ActiveBadge,
  Avatar,
  AvatarFallback,
  Badge,
  Button,
  Card,
  CardHeader,
  CardText,
  CardTitle,
  DATE_RANGE_OPTIONS,
  Dialog,
  DialogClose,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  EmptyState,
  ErrorState,
  FilterDropdown,
  Input,
  ListSkeleton,
  PageHeader,
  Pagination,
  PrimaryActionButton,
  Skeleton,
  StatusBadge,
  TableToolbar,
  Toaster,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
  UserAvatar,
  formatAttachmentSize,
  formatDate,
  formatMinutes,
  formatTime,
  genderLabel,
  toast,
  type DateRange,
} from '@zentrova-one/ui';
import './styles.css';

const params = new URLSearchParams(window.location.search);
const dark = params.get('theme') === 'dark';
document.documentElement.classList.toggle('dark', dark);

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>{title}</CardTitle>
      </CardHeader>
      <div className="flex flex-wrap items-center gap-3">{children}</div>
    </Card>
  );
}

const STATUSES = ['active', 'pending', 'MANAGER_APPROVED', 'rejected', 'on_hold', null];

function Gallery() {
  const [page, setPage] = useState(2);
  const [perPage, setPerPage] = useState(10);
  const [query, setQuery] = useState('');
  const [range, setRange] = useState<DateRange>('30d');
  const [dialogOpen, setDialogOpen] = useState(params.get('dialog') === '1');

  useEffect(() => {
    toast.error("Can't reach the server — check your connection and try again.");
    toast.success('Saved to /home/ann/Downloads/report.pdf');
    toast.info('Link copied');
  }, []);

  return (
    <div className="min-h-screen bg-surface p-8 text-text">
      <PageHeader title={`UI kit — ${dark ? 'dark' : 'light'}`}>
        <Button variant="secondary">Export</Button>
        <PrimaryActionButton icon={Plus} label="Add employee" onClick={() => setDialogOpen(true)} />
      </PageHeader>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <Section title="Buttons">
          <Button>Default</Button>
          <Button variant="secondary">Secondary</Button>
          <Button variant="ghost">Ghost</Button>
          <Button variant="destructive">
            <Trash2 />
            Delete
          </Button>
          <Button size="sm">Small</Button>
          <Button size="icon" variant="secondary" aria-label="Settings">
            <Settings />
          </Button>
          <Button disabled>Disabled</Button>
        </Section>
        <Section title="Badges">
          <Badge>Default</Badge>
          <Badge variant="secondary">Secondary</Badge>
          <Badge variant="success">Success</Badge>
          <Badge variant="warning">Warning</Badge>
          <Badge variant="error">Error</Badge>
          <Badge variant="mention">@mention</Badge>
          <ActiveBadge active />
          <ActiveBadge active={false} />
          {STATUSES.map((s) => (
            <StatusBadge key={String(s)} status={s} />
          ))}
        </Section>
        <Section title="Input and filters">
          <Input placeholder="Full name" className="max-w-56" />
          <Input placeholder="Disabled" disabled className="max-w-40" />
          <FilterDropdown label="Period" value={range} options={DATE_RANGE_OPTIONS} onChange={setRange} />
        </Section>
        <Section title="Avatars and tooltip">
          <Avatar>
            <AvatarFallback>AL</AvatarFallback>
          </Avatar>
          <Avatar className="size-10">
            <AvatarFallback>BK</AvatarFallback>
          </Avatar>
          <UserAvatar user={{ firstName: 'Ann', lastName: 'Lee' }} />
          <Tooltip open>
            <TooltipTrigger asChild>
              <Button variant="ghost" size="icon" aria-label="Notifications">
                <Bell />
              </Button>
            </TooltipTrigger>
            <TooltipContent side="right">Notifications</TooltipContent>
          </Tooltip>
        </Section>
        <Card className="lg:col-span-2">
          <TableToolbar query={query} onQuery={setQuery} perPage={perPage} onPerPage={setPerPage} />
          <div className="overflow-hidden rounded-md border border-border text-sm">
            {['Ann Lee', 'Bob King', 'Cid Moss'].map((name, i) => (
              <div key={name} className="grid grid-cols-[1.4fr_1.4fr_1fr_1fr_1fr_auto] items-center gap-3 border-b border-border px-3 py-2 last:border-b-0">
                <span>{name}</span>
                <span className="text-text-secondary">{genderLabel(['female', 'male', 'prefer_not_to_say'][i])}</span>
                <span className="text-text-secondary">{formatDate('2024-03-05T14:07:00Z')}</span>
                <span className="text-text-secondary">{formatTime('2024-03-05T14:07:00Z')}</span>
                <span className="text-text-secondary">{formatMinutes(125 * (i + 1))}</span>
                <StatusBadge status={['active', 'pending', 'terminated'][i]} />
              </div>
            ))}
          </div>
          <Pagination page={page} total={95} perPage={perPage} onPage={setPage} />
        </Card>
        <Section title="Menu">
          <DropdownMenu open modal={false}>
            <DropdownMenuTrigger asChild>
              <Button variant="secondary" size="icon" aria-label="Actions">
                <MoreHorizontal />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent side="right" align="start">
              <DropdownMenuItem>
                <Pencil />
                Rename
              </DropdownMenuItem>
              <DropdownMenuItem inset>Duplicate</DropdownMenuItem>
              <DropdownMenuSeparator />
              <DropdownMenuItem className="text-error">
                <Trash2 />
                Delete
              </DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
          <CardText className="ml-48">Attachment: {formatAttachmentSize(183_500)}</CardText>
        </Section>
        <Section title="Skeletons">
          <div className="flex w-full flex-col gap-3">
            <Skeleton className="h-4 w-1/2" />
            <ListSkeleton rows={2} />
          </div>
        </Section>
        <Card>
          <EmptyState
            icon={Inbox}
            title="No messages yet"
            description="Messages sent to this channel show up here."
            action={<Button size="sm">Start a conversation</Button>}
          />
        </Card>
        <Card>
          <ErrorState onRetry={() => toast.info('Retrying')} />
        </Card>
      </div>
      <Dialog open={dialogOpen} onOpenChange={setDialogOpen}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Add employee</DialogTitle>
            <DialogDescription>Their invitation is sent to the e-mail address below.</DialogDescription>
          </DialogHeader>
          <div className="flex flex-col gap-3">
            <Input placeholder="Full name" />
            <Input placeholder="Work e-mail" type="email" />
          </div>
          <div className="mt-6 flex justify-end gap-2">
            <DialogClose asChild>
              <Button variant="secondary">Cancel</Button>
            </DialogClose>
            <Button>Send invitation</Button>
          </div>
        </DialogContent>
      </Dialog>
      <Toaster />
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
