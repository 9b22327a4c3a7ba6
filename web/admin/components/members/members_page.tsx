// The members directory (view `members`): tiles, tabs, filters, the list with its row menu, the detail panel and the administrators' actions.
import { useMemo, useState } from 'react';
import { MoreHorizontal } from 'lucide-react';
import {
  Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, UserAvatar, cn, toast,
} from '@zentrova-one/ui';
import { DetailPanel, ListPage, StatTile, formatCalendarDate, useConfirm, type ListColumn } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { useActiveOrganisation, useOrganisations } from '../../../app/query';
import { useRemoveMember, useResendInvitation, useRevokeInvitation } from '../../queries';
import {
  DIRECTORY_TABS, NO_FILTER, STATUS_LABELS, buildDirectoryRows, directoryTiles, filterChoices, filterDirectory, inTab, rowActions,
  type DirectoryFilter, type DirectoryRow, type DirectoryStatus, type RowAction,
} from '../../lib/directory';
import { roleLabel } from '../../lib/roles';
import { ChangeMemberRoleDialog } from './change_member_role_dialog';
import { DirectoryInviteDialog, type InviteKind } from './directory_invite_dialog';
import { useDirectorySources } from './use_directory_sources';

export const MEMBERS_TEXT = {
  title: 'Users',
  subtitle: (org: string | null) => `Manage members of ${org ?? 'this organisation'}, their access and invitations.`,
  inviteExternal: 'Invite external',
  inviteMember: 'Invite member',
  tiles: { total: 'Total Users', active: 'Active', onLeave: 'On Leave', recent: 'New Joiners (30d)', pending: 'Pending Invites' },
  department: 'Department',
  allDepartments: 'All departments',
  role: 'Role',
  allRoles: 'All roles',
  status: 'Status',
  allStatuses: 'All statuses',
  assetType: 'Asset type',
  allAssetTypes: 'All asset types',
  clear: 'Clear',
  columns: { index: '#', user: 'User', department: 'Department', designation: 'Designation', role: 'Role', assets: 'Assets', status: 'Status', joined: 'Joined' },
  empty: 'No members found',
  emptyHint: 'Try changing your filters or invite someone to this organisation.',
  menu: 'Member actions',
  actions: {
    view: 'View details',
    message: 'Message',
    assignAsset: 'Assign asset',
    changeRole: 'Change role',
    resendInvite: 'Resend invite',
    revokeInvite: 'Revoke invite',
    removeMember: 'Remove member',
    copyInviteLink: 'Copy invite link',
  } satisfies Record<RowAction, string>,
  removeQuestion: (name: string) => `Remove ${name} from the organisation?`,
  resent: (email: string) => `Invitation re-sent to ${email}`,
  resendFailed: "Couldn't resend the invitation.",
  revokeFailed: "Couldn't revoke the invitation.",
  removeFailed: "Couldn't remove the member.",
  linkCopied: 'Invite link copied to clipboard',
  linkNotCopied: "Couldn't copy the invite link",
  details: {
    overview: 'Overview',
    access: 'Access',
    email: 'Email',
    phone: 'Phone',
    location: 'Location',
    joined: 'Joined',
    orgRole: 'Org role',
    roleCategory: 'Role category',
    permissions: 'Permissions',
    dataScopes: 'Data scopes',
    account: 'Account',
    memberSince: 'Member since',
    assets: 'Assets',
    noAssets: 'No assets assigned.',
    invitationPending: 'Invitation pending',
    activeAccount: 'Active',
    deactivated: 'Deactivated',
    quickActions: 'Quick actions',
  },
};

/** Actions this page carries out; messaging and asset assignment open from their own features. */
const HANDLED: ReadonlySet<RowAction> = new Set(['view', 'changeRole', 'resendInvite', 'revokeInvite', 'removeMember', 'copyInviteLink']);
const STATUSES: DirectoryStatus[] = ['active', 'inactive', 'on_leave', 'terminated', 'invited'];
const STATUS_TONE: Record<DirectoryStatus, 'success' | 'secondary' | 'warning' | 'error' | 'default'> = {
  active: 'success',
  inactive: 'secondary',
  on_leave: 'warning',
  terminated: 'error',
  invited: 'default',
};
const dash = (v: string | null | undefined) => (v ? v : '—');
const capital = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);
const selectClass = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';

export function MemberStatusBadge({ status }: { status: DirectoryStatus }) {
  return <Badge variant={STATUS_TONE[status]}>{STATUS_LABELS[status]}</Badge>;
}

function Fact({ label, value }: { label: string; value: string | number | null | undefined }) {
  return (
    <div className="flex justify-between gap-3 py-1 text-sm">
      <dt className="text-text-secondary">{label}</dt>
      <dd className="truncate text-right text-text">{value === null || value === undefined || value === '' ? '—' : value}</dd>
    </div>
  );
}

type Indexed = DirectoryRow & { position: number };

export function MembersPage() {
  const { sources, viewerId, rights, loading, error } = useDirectorySources();
  const { id: orgId } = useActiveOrganisation();
  const organisations = useOrganisations();
  const orgName = organisations.data?.find((o) => o.id === orgId)?.name ?? null;
  const [filter, setFilter] = useState<DirectoryFilter>(NO_FILTER);
  const [openKey, setOpenKey] = useState<string | null>(null);
  const [changing, setChanging] = useState<DirectoryRow | null>(null);
  const [inviting, setInviting] = useState<InviteKind | null>(null);
  const { confirm, dialog } = useConfirm();
  const remove = useRemoveMember();
  const resend = useResendInvitation();
  const revoke = useRevokeInvitation();
  const busy = remove.isPending || resend.isPending || revoke.isPending;

  // "Today" and "recent" are read when the sources change.
  const now = useMemo(() => Date.now(), [sources]); // eslint-disable-line react-hooks/exhaustive-deps
  const rows = useMemo(() => buildDirectoryRows(sources, viewerId, now), [sources, viewerId, now]);
  const tiles = useMemo(() => directoryTiles(rows), [rows]);
  const choices = useMemo(() => filterChoices(rows), [rows]);
  const shown: Indexed[] = useMemo(() => filterDirectory(rows, filter).map((r, i) => ({ ...r, position: i + 1 })), [rows, filter]);
  const open = rows.find((r) => r.key === openKey) ?? null;
  const change = (patch: Partial<DirectoryFilter>) => setFilter((f) => ({ ...f, ...patch }));

  const act = async (row: DirectoryRow, action: RowAction) => {
    const invitation = row.invitation;
    switch (action) {
      case 'view':
        setOpenKey(row.key);
        return;
      case 'changeRole':
        setChanging(row);
        return;
      case 'copyInviteLink':
        try {
          await navigator.clipboard.writeText(invitation?.acceptUrl ?? '');
          toast.success(MEMBERS_TEXT.linkCopied);
        } catch {
          toast.error(MEMBERS_TEXT.linkNotCopied);
        }
        return;
      case 'resendInvite':
        if (!invitation) return;
        try {
          await resend.mutateAsync(invitation.id);
          toast.success(MEMBERS_TEXT.resent(invitation.email));
        } catch (e) {
          toast.error(humanizeError(e, MEMBERS_TEXT.resendFailed));
        }
        return;
      case 'revokeInvite':
        if (!invitation) return;
        try {
          await revoke.mutateAsync(invitation.id);
          if (row.kind === 'invite' && openKey === row.key) setOpenKey(null);
        } catch (e) {
          toast.error(humanizeError(e, MEMBERS_TEXT.revokeFailed));
        }
        return;
      case 'removeMember':
        if (!row.member || !(await confirm({ message: MEMBERS_TEXT.removeQuestion(row.name) }))) return;
        try {
          await remove.mutateAsync(row.member.id);
          if (openKey === row.key) setOpenKey(null);
        } catch (e) {
          toast.error(humanizeError(e, MEMBERS_TEXT.removeFailed));
        }
        return;
      default:
        return;
    }
  };

  const actionsOf = (row: DirectoryRow) => rowActions(row, rights).filter((a) => HANDLED.has(a));

  const columns: ListColumn<Indexed>[] = [
    { key: 'index', header: MEMBERS_TEXT.columns.index, cell: (r) => r.position },
    {
      key: 'user',
      header: MEMBERS_TEXT.columns.user,
      cell: (r) => (
        <div className="flex items-center gap-2">
          <UserAvatar user={r.user ?? { email: r.email }} className="size-8" />
          <div className="min-w-0">
            <div className="truncate font-medium text-text">{r.name}</div>
            <div className="truncate text-xs text-text-secondary">{r.email || '—'}</div>
          </div>
        </div>
      ),
    },
    { key: 'department', header: MEMBERS_TEXT.columns.department, cell: (r) => dash(r.department) },
    { key: 'designation', header: MEMBERS_TEXT.columns.designation, cell: (r) => dash(r.designation) },
    { key: 'role', header: MEMBERS_TEXT.columns.role, cell: (r) => <Badge variant={r.external ? 'warning' : 'secondary'}>{r.roleName}</Badge> },
    { key: 'assets', header: MEMBERS_TEXT.columns.assets, cell: (r) => <span title={r.assets.map((a) => a.name).join(', ')}>{r.assets.length}</span> },
    { key: 'status', header: MEMBERS_TEXT.columns.status, cell: (r) => <MemberStatusBadge status={r.status} /> },
    { key: 'joined', header: MEMBERS_TEXT.columns.joined, cell: (r) => (r.joinedAt ? formatCalendarDate(r.joinedAt.slice(0, 10)) : '—') },
    {
      key: 'menu',
      header: '',
      cell: (r) => (
        <div onClick={(e) => e.stopPropagation()}>
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button variant="ghost" size="icon" className="size-8" aria-label={MEMBERS_TEXT.menu}>
                <MoreHorizontal aria-hidden />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              {actionsOf(r).map((a) => (
                <DropdownMenuItem key={a} disabled={busy && a !== 'view'} onSelect={() => void act(r, a)}>
                  {MEMBERS_TEXT.actions[a]}
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      ),
    },
  ];

  const detail = open && (
    <DetailPanel
      title={open.name}
      subtitle={open.designation ?? open.roleName}
      statusLabel={<MemberStatusBadge status={open.status} />}
      onClose={() => setOpenKey(null)}
      tabs={[
        {
          id: 'overview',
          label: MEMBERS_TEXT.details.overview,
          content: (
            <div>
              <dl>
                <Fact label={MEMBERS_TEXT.details.email} value={open.email} />
                <Fact label={MEMBERS_TEXT.details.phone} value={open.employee?.phone} />
                <Fact label={MEMBERS_TEXT.columns.department} value={open.department} />
                <Fact label={MEMBERS_TEXT.details.location} value={open.location} />
                <Fact label={MEMBERS_TEXT.details.joined} value={open.joinedAt ? formatCalendarDate(open.joinedAt.slice(0, 10)) : null} />
                <Fact label={MEMBERS_TEXT.details.orgRole} value={open.roleName} />
              </dl>
              <h3 className="mt-3 text-sm font-semibold">
                {MEMBERS_TEXT.details.assets} <Badge variant="secondary">{open.assets.length}</Badge>
              </h3>
              {open.assets.length === 0 ? (
                <p className="text-sm text-text-secondary">{MEMBERS_TEXT.details.noAssets}</p>
              ) : (
                <ul className="text-sm">
                  {open.assets.map((a) => (
                    <li key={a.id}>
                      {a.name} <span className="text-text-secondary">{[a.category, a.assetTag].filter(Boolean).join(' · ') || 'asset'}</span>
                    </li>
                  ))}
                </ul>
              )}
            </div>
          ),
        },
        {
          id: 'access',
          label: MEMBERS_TEXT.details.access,
          content: (
            <div>
              <dl>
                <Fact label={MEMBERS_TEXT.details.orgRole} value={open.roleName} />
                <Fact label={MEMBERS_TEXT.details.roleCategory} value={open.role?.roleCategory ?? open.member?.role.roleCategory} />
                {open.role && <Fact label={MEMBERS_TEXT.details.permissions} value={open.role.rolePermissions.length} />}
                {open.role && <Fact label={MEMBERS_TEXT.details.dataScopes} value={open.role.roleScopes.length} />}
                <Fact
                  label={MEMBERS_TEXT.details.account}
                  value={open.invitation ? MEMBERS_TEXT.details.invitationPending : open.user?.active === false ? MEMBERS_TEXT.details.deactivated : MEMBERS_TEXT.details.activeAccount}
                />
                <Fact label={MEMBERS_TEXT.details.memberSince} value={open.joinedAt ? formatCalendarDate(open.joinedAt.slice(0, 10)) : null} />
              </dl>
              <h3 className="mt-3 text-sm font-semibold">{MEMBERS_TEXT.details.quickActions}</h3>
              <div className="mt-2 flex flex-wrap gap-2">
                {actionsOf(open)
                  .filter((a) => a !== 'view' && a !== 'copyInviteLink')
                  .map((a) => (
                    <Button key={a} size="sm" variant={a === 'removeMember' ? 'destructive' : 'secondary'} disabled={busy} onClick={() => void act(open, a)}>
                      {MEMBERS_TEXT.actions[a]}
                    </Button>
                  ))}
              </div>
            </div>
          ),
        },
      ]}
    />
  );

  return (
    <div className="flex flex-col gap-4 p-6">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-xl font-semibold text-text">{MEMBERS_TEXT.title}</h1>
          <p className="text-sm text-text-secondary">{MEMBERS_TEXT.subtitle(orgName)}</p>
        </div>
        {rights.manageUsers && (
          <div className="flex gap-2">
            <Button variant="secondary" onClick={() => setInviting('external')}>
              {MEMBERS_TEXT.inviteExternal}
            </Button>
            <Button onClick={() => setInviting('member')}>{MEMBERS_TEXT.inviteMember}</Button>
          </div>
        )}
      </header>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        <StatTile label={MEMBERS_TEXT.tiles.total} value={tiles.total} />
        <StatTile label={MEMBERS_TEXT.tiles.active} value={tiles.active} />
        <StatTile label={MEMBERS_TEXT.tiles.onLeave} value={tiles.onLeave} />
        <StatTile label={MEMBERS_TEXT.tiles.recent} value={tiles.recent} />
        <StatTile label={MEMBERS_TEXT.tiles.pending} value={tiles.pendingInvites} />
      </div>
      <div role="tablist" className="flex flex-wrap gap-1 border-b border-border">
        {DIRECTORY_TABS.map(([id, label]) => (
          <button
            key={id}
            role="tab"
            aria-selected={filter.tab === id}
            className={cn('px-3 py-2 text-sm', filter.tab === id ? 'border-b-2 border-primary font-medium text-text' : 'text-text-secondary')}
            onClick={() => change({ tab: id })}
          >
            {`${label} (${rows.filter((r) => inTab(r, id)).length})`}
          </button>
        ))}
      </div>
      <ListPage
        rows={shown}
        columns={columns}
        rowKey={(r) => r.key}
        label={MEMBERS_TEXT.title}
        perPage={10}
        perPageOptions={[10, 25, 50]}
        resetKey={filter}
        loading={loading}
        error={error}
        onRowClick={(r) => setOpenKey(r.key)}
        activeKey={openKey}
        aside={detail || undefined}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center gap-2">
            <select aria-label={MEMBERS_TEXT.department} className={selectClass} value={filter.department} onChange={(e) => change({ department: e.target.value })}>
              <option value="">{MEMBERS_TEXT.allDepartments}</option>
              {choices.departments.map((d) => (
                <option key={d} value={d}>
                  {d}
                </option>
              ))}
            </select>
            <select aria-label={MEMBERS_TEXT.role} className={selectClass} value={filter.roleId} onChange={(e) => change({ roleId: e.target.value })}>
              <option value="">{MEMBERS_TEXT.allRoles}</option>
              {sources.roles.map((r) => (
                <option key={r.id} value={r.id}>
                  {roleLabel(r.name)}
                </option>
              ))}
            </select>
            <select aria-label={MEMBERS_TEXT.status} className={selectClass} value={filter.status} onChange={(e) => change({ status: e.target.value as DirectoryStatus | '' })}>
              <option value="">{MEMBERS_TEXT.allStatuses}</option>
              {STATUSES.map((s) => (
                <option key={s} value={s}>
                  {STATUS_LABELS[s]}
                </option>
              ))}
            </select>
            <select aria-label={MEMBERS_TEXT.assetType} className={selectClass} value={filter.assetType} onChange={(e) => change({ assetType: e.target.value })}>
              <option value="">{MEMBERS_TEXT.allAssetTypes}</option>
              {choices.assetTypes.map((t) => (
                <option key={t} value={t}>
                  {capital(t)}
                </option>
              ))}
            </select>
            <Button variant="ghost" size="sm" onClick={() => setFilter(NO_FILTER)}>
              {MEMBERS_TEXT.clear}
            </Button>
          </div>
        }
        empty={<EmptyState title={MEMBERS_TEXT.empty} description={MEMBERS_TEXT.emptyHint} />}
      />
      {changing?.member && (
        <ChangeMemberRoleDialog
          name={changing.name}
          membershipId={changing.member.id}
          currentRoleId={changing.member.role.id}
          roles={sources.roles}
          onClose={() => setChanging(null)}
        />
      )}
      {inviting && (
        <DirectoryInviteDialog kind={inviting} organisationName={orgName} roles={sources.roles} employees={sources.employees} onClose={() => setInviting(null)} />
      )}
      {dialog}
    </div>
  );
}
