import { useMemo, useState, type ReactNode } from 'react';
import { ArrowLeftRight, CornerDownLeft, Pencil, Plus, Trash2, UserPlus, Wrench } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { getUserDisplayName } from '../../../app/lib';
import { useMembers } from '../../../app/members';
import { usePermissions } from '../../../app/permissions';
import { useUsers } from '../../../app/query';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, TableToolbar, statusBadgeLook } from '@zentrova-one/ui';
import { ListPage, formatCalendarDate, initials, type ListColumn } from '@zentrova-one/kit';
import {
  useAsset, useAssets, useAssignAsset, useCompleteAssetMaintenance, useCreateAsset, useDeleteAsset, useReturnAsset, useScheduleAssetMaintenance, useTransferAsset, useUpdateAsset,
  type Asset,
} from '../../../hr';
import {
  ASSETS_TEXT as T, ASSET_CATEGORIES, CONDITIONS, DATE_FILTERS, EDITOR_STATUSES, MAINTENANCE_TYPES, NO_ASSET_FILTERS, STATUS_FILTERS,
  assetBody, assetName, assignmentLine, auditLine, compact, costProblem, filterAssets, formOf, maintenanceCost, maintenanceTitle, shownDay, type AssetFilters, type AssetForm,
} from '../../lib/assets';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';
type Action = 'assign' | 'transfer' | 'return' | 'maintenance';

/** The organisation's members and their names (display name, else the user id). */
function useMemberNames() {
  const members = useMembers();
  const ids = useMemo(() => (members.data ?? []).map((m) => m.userId), [members.data]);
  const users = useUsers(ids);
  return useMemo(() => {
    const byId = new Map((users.data ?? []).map((u) => [u.id, u]));
    const name = (id: string) => getUserDisplayName(byId.get(id), id);
    return { name, options: ids.map((id) => ({ id, label: name(id) })) };
  }, [ids, users.data]);
}

/** Company assets: the list with its filters, the editor, the assignment and maintenance dialogs and the detail. */
export function AssetsPage() {
  const { can } = usePermissions();
  const rights = { create: can('admin.asset.create'), edit: can('admin.asset.edit'), remove: can('admin.asset.delete'), assign: can('admin.asset.assign') };
  const assets = useAssets();
  const people = useMemberNames();
  const remove = useDeleteAsset();
  const [filters, setFilters] = useState<AssetFilters>(NO_ASSET_FILTERS);
  const [perPage, setPerPage] = useState(10);
  const [editing, setEditing] = useState<Asset | 'new' | null>(null);
  const [acting, setActing] = useState<{ action: Action; asset: Asset } | null>(null);
  const [openId, setOpenId] = useState<string | null>(null);
  const rows = useMemo(() => assets.data ?? [], [assets.data]);
  const shown = useMemo(() => filterAssets(rows, filters), [rows, filters]);
  const set = (patch: Partial<AssetFilters>) => setFilters((f) => ({ ...f, ...patch }));
  const anyAction = rights.edit || rights.remove || rights.assign;

  const columns: ListColumn<Asset>[] = [
    {
      key: 'asset', header: T.columns.asset, cell: (a) => (
        <div>
          <button type="button" className="font-medium text-primary hover:underline" onClick={() => setOpenId(a.id)}>{a.name}</button>
          {a.assetTag && <p className="text-xs text-text-secondary">{a.assetTag}</p>}
        </div>
      ),
    },
    { key: 'category', header: T.columns.category, cell: (a) => <span className="capitalize">{a.category || '—'}</span> },
    { key: 'serial', header: T.columns.serial, cell: (a) => a.serialNumber || '—' },
    { key: 'purchased', header: T.columns.purchased, cell: (a) => formatCalendarDate(a.purchaseDate ?? null) },
    {
      key: 'holder', header: T.columns.assignedTo, cell: (a) => {
        const holder = a.currentAssignment?.assigneeUserId;
        if (!holder) return <span className="text-text-muted">{T.unassigned}</span>;
        const name = people.name(holder);
        return (
          <span className="flex items-center gap-2">
            <span aria-hidden className="flex size-7 items-center justify-center rounded-full bg-primary/10 text-xs font-medium text-primary">{initials(name)}</span>
            {name}
          </span>
        );
      },
    },
    { key: 'status', header: T.columns.status, cell: (a) => <Badge variant={statusBadgeLook(a.status).variant}>{a.status}</Badge> },
    ...(anyAction ? [{
      key: 'actions', header: <span className="sr-only">Actions</span>, cell: (a: Asset) => {
        const held = a.status === 'assigned';
        return (
          <div className="flex gap-1">
            {rights.assign && held && <IconAction label={T.actions.transfer} onClick={() => setActing({ action: 'transfer', asset: a })}><ArrowLeftRight aria-hidden /></IconAction>}
            {rights.assign && held && <IconAction label={T.actions.return} onClick={() => setActing({ action: 'return', asset: a })}><CornerDownLeft aria-hidden /></IconAction>}
            {rights.assign && !held && <IconAction label={T.actions.assign} onClick={() => setActing({ action: 'assign', asset: a })}><UserPlus aria-hidden /></IconAction>}
            {rights.edit && !held && <IconAction label={T.actions.maintenance} onClick={() => setActing({ action: 'maintenance', asset: a })}><Wrench aria-hidden /></IconAction>}
            {rights.edit && <IconAction label={T.actions.edit} onClick={() => setEditing(a)}><Pencil aria-hidden /></IconAction>}
            {rights.remove && <IconAction label={T.actions.delete} onClick={() => remove.mutate(a.id)}><Trash2 aria-hidden /></IconAction>}
          </div>
        );
      },
    }] : []),
  ];

  const empty = rows.length === 0
    ? <EmptyState title={T.emptyTitle} description={rights.create ? T.emptyCreator : T.emptyOther} action={rights.create ? <Button onClick={() => setEditing('new')}><Plus aria-hidden /> {T.add}</Button> : undefined} />
    : <p className="py-8 text-center text-sm text-text-secondary">{T.noMatch}</p>;
  const open = openId ? rows.find((a) => a.id === openId) ?? null : null;

  return (
    <div className="flex flex-col gap-4 p-4" data-testid="assets-page">
      <header className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-xl font-semibold text-text">{T.title}</h1>
        {rights.create && <Button onClick={() => setEditing('new')}><Plus aria-hidden /> {T.add}</Button>}
      </header>
      <section className="rounded-lg border border-border bg-surface-elevated p-4">
        <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
          <h2 className="text-base font-semibold text-text">{T.card}</h2>
          <div className="flex flex-wrap gap-2">
            <select className={field} aria-label="Status" value={filters.status} onChange={(e) => set({ status: e.target.value })}>
              {STATUS_FILTERS.map((s) => <option key={s.value} value={s.value}>{s.label}</option>)}
            </select>
            <label className="flex items-center gap-1 text-sm text-text-secondary">{T.sortBy}
              <select className={field} value={filters.days} onChange={(e) => set({ days: Number(e.target.value) })}>
                {DATE_FILTERS.map((d) => <option key={d.value} value={d.value}>{d.label}</option>)}
              </select>
            </label>
          </div>
        </div>
        <ListPage
          rows={shown}
          columns={columns}
          rowKey={(a) => a.id}
          label={T.title}
          perPage={perPage}
          onPerPage={setPerPage}
          resetKey={filters}
          loading={assets.isPending}
          error={assets.isError ? { message: humanizeError(assets.error), onRetry: () => void assets.refetch() } : null}
          empty={empty}
          toolbar={<TableToolbar query={filters.search} onQuery={(search) => set({ search })} perPage={perPage} onPerPage={setPerPage} />}
        />
      </section>
      {remove.isError && <p role="alert" className="text-sm text-error">{humanizeError(remove.error)}</p>}
      {editing && <AssetEditor asset={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />}
      {acting && <ActionDialog action={acting.action} asset={acting.asset} members={people.options} onClose={() => setActing(null)} />}
      {open && <AssetDetail asset={open} canComplete={rights.edit} onClose={() => setOpenId(null)} />}
    </div>
  );
}

function IconAction({ label, onClick, children }: { label: string; onClick: () => void; children: ReactNode }) {
  return <Button variant="ghost" size="icon" className="size-8" aria-label={label} title={label} onClick={onClick}>{children}</Button>;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return <label className="flex flex-col gap-1 text-sm text-text">{label}{children}</label>;
}

function AssetEditor({ asset, onClose }: { asset: Asset | null; onClose: () => void }) {
  const create = useCreateAsset();
  const update = useUpdateAsset();
  const save = asset ? update : create;
  const [form, setForm] = useState<AssetForm>(formOf(asset));
  const put = (key: keyof AssetForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const held = Boolean(asset?.currentAssignment);
  const ready = form.name.trim() !== '' && !costProblem(form.purchaseCost);
  const submit = () => {
    const body = assetBody(form, asset);
    if (asset) update.mutate({ id: asset.id, body }, { onSuccess: onClose });
    else create.mutate(body, { onSuccess: onClose });
  };
  const E = T.editor;
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-xl">
        <DialogHeader>
          <DialogTitle>{asset ? E.editTitle : E.addTitle}</DialogTitle>
          <DialogDescription>{asset ? E.editText : E.addText}</DialogDescription>
        </DialogHeader>
        <form className="grid grid-cols-2 gap-3" onSubmit={(e) => { e.preventDefault(); if (ready) submit(); }}>
          <Field label={E.name}><input className={field} placeholder={E.namePlaceholder} value={form.name} onChange={put('name')} /></Field>
          <Field label={E.category}>
            <select className={field} value={form.category} onChange={put('category')}>
              <option value="">{E.selectCategory}</option>
              {ASSET_CATEGORIES.map((c) => <option key={c} value={c.toLowerCase()}>{c}</option>)}
            </select>
          </Field>
          <Field label={E.tag}><input className={field} placeholder={E.tagPlaceholder} value={form.assetTag} onChange={put('assetTag')} /></Field>
          <Field label={E.serial}><input className={field} value={form.serialNumber} onChange={put('serialNumber')} /></Field>
          <Field label={E.purchaseDate}><input type="date" className={field} value={form.purchaseDate} onChange={put('purchaseDate')} /></Field>
          <Field label={E.purchaseCost}><input type="number" min={0} step={0.01} className={field} value={form.purchaseCost} onChange={put('purchaseCost')} /></Field>
          <Field label={E.warranty}><input type="date" className={field} value={form.warrantyEnd} onChange={put('warrantyEnd')} /></Field>
          <Field label={E.vendor}><input className={field} value={form.vendor} onChange={put('vendor')} /></Field>
          <Field label={E.status}>
            {held
              ? <select className={field} value="assigned" disabled><option value="assigned">Assigned</option></select>
              : <select className={field} value={form.status} onChange={put('status')}>{EDITOR_STATUSES.map((s) => <option key={s.value} value={s.value}>{s.label}</option>)}</select>}
          </Field>
          <div className="col-span-2"><Field label={E.notes}><textarea className="min-h-20 rounded-md border border-border bg-surface p-2 text-sm" placeholder={E.notesPlaceholder} value={form.notes} onChange={put('notes')} /></Field></div>
          {save.isError && <p role="alert" className="col-span-2 text-sm text-error">{humanizeError(save.error, E.failed)}</p>}
          <div className="col-span-2 flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={onClose}>{T.dialogs.cancel}</Button>
            <Button type="submit" disabled={!ready || save.isPending}>{save.isPending ? E.saving : asset ? E.save : E.add}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}

const ACTION_LABEL: Record<Action, string> = { assign: 'Assign', transfer: 'Transfer', return: 'Return', maintenance: 'Schedule' };

function ActionDialog({ action, asset, members, onClose }: { action: Action; asset: Asset; members: Array<{ id: string; label: string }>; onClose: () => void }) {
  const assign = useAssignAsset();
  const transfer = useTransferAsset();
  const giveBack = useReturnAsset();
  const schedule = useScheduleAssetMaintenance();
  const run = { assign, transfer, return: giveBack, maintenance: schedule }[action];
  const D = T.dialogs;
  const texts = D[action];
  const [v, setV] = useState({ userId: '', condition: 'good', expectedReturnDate: '', notes: '', type: 'service', scheduledAt: '', description: '', cost: '' });
  const put = (key: keyof typeof v) => (e: { target: { value: string } }) => setV((x) => ({ ...x, [key]: e.target.value }));
  const holder = asset.currentAssignment?.assigneeUserId;
  const needsMember = action === 'assign' || action === 'transfer';
  const ready = (!needsMember || v.userId !== '') && !(action === 'maintenance' && costProblem(v.cost));
  const submit = () => {
    const done = { onSuccess: onClose };
    if (action === 'assign') assign.mutate({ id: asset.id, body: compact({ userId: v.userId, notes: v.notes, expectedReturnDate: v.expectedReturnDate }) }, done);
    if (action === 'transfer') transfer.mutate({ id: asset.id, body: compact({ userId: v.userId, condition: v.condition, expectedReturnDate: v.expectedReturnDate }) }, done);
    if (action === 'return') giveBack.mutate({ id: asset.id, body: compact({ notes: v.notes, condition: v.condition }) }, done);
    if (action === 'maintenance') schedule.mutate({ id: asset.id, body: compact({ type: v.type, description: v.description, cost: v.cost.trim() === '' ? undefined : Number(v.cost), scheduledAt: v.scheduledAt }) }, done);
  };
  const memberChoice = (label: string) => (
    <Field label={label}>
      <select className={field} value={v.userId} onChange={put('userId')}>
        <option value="">{D.member}</option>
        {members.filter((m) => action !== 'transfer' || m.id !== holder).map((m) => <option key={m.id} value={m.id}>{m.label}</option>)}
      </select>
    </Field>
  );
  const conditionChoice = (label: string) => (
    <Field label={label}>
      <select className={field} value={v.condition} onChange={put('condition')}>{CONDITIONS.map((c) => <option key={c.value} value={c.value}>{c.label}</option>)}</select>
    </Field>
  );
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{texts.title}</DialogTitle>
          <DialogDescription>{texts.text(assetName(asset))}</DialogDescription>
        </DialogHeader>
        <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); if (ready) submit(); }}>
          {action === 'assign' && (
            <>
              {memberChoice('Member')}
              <Field label={D.expectedReturn}><input type="date" className={field} value={v.expectedReturnDate} onChange={put('expectedReturnDate')} /></Field>
              <Field label={D.notes}><textarea className="rounded-md border border-border bg-surface p-2 text-sm" value={v.notes} onChange={put('notes')} /></Field>
            </>
          )}
          {action === 'transfer' && (
            <>
              {memberChoice(D.newAssignee)}
              {conditionChoice(D.handover)}
              <Field label={D.expectedReturn}><input type="date" className={field} value={v.expectedReturnDate} onChange={put('expectedReturnDate')} /></Field>
            </>
          )}
          {action === 'return' && (
            <>
              {conditionChoice(D.condition)}
              <Field label={D.notes}><textarea className="rounded-md border border-border bg-surface p-2 text-sm" value={v.notes} onChange={put('notes')} /></Field>
            </>
          )}
          {action === 'maintenance' && (
            <>
              <Field label={D.type}><select className={field} value={v.type} onChange={put('type')}>{MAINTENANCE_TYPES.map((m) => <option key={m.value} value={m.value}>{m.label}</option>)}</select></Field>
              <Field label={D.scheduledFor}><input type="date" className={field} value={v.scheduledAt} onChange={put('scheduledAt')} /></Field>
              <Field label={D.description}><textarea className="rounded-md border border-border bg-surface p-2 text-sm" value={v.description} onChange={put('description')} /></Field>
              <Field label={D.cost}><input type="number" min={0} step={0.01} className={field} value={v.cost} onChange={put('cost')} /></Field>
            </>
          )}
          {run.isError && <p role="alert" className="text-sm text-error">{humanizeError(run.error, texts.failed)}</p>}
          <div className="flex justify-end gap-2">
            <Button type="button" variant="secondary" onClick={onClose}>{D.cancel}</Button>
            <Button type="submit" disabled={!ready || run.isPending}>{run.isPending ? texts.busy : ACTION_LABEL[action]}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}

function AssetDetail({ asset: listed, canComplete, onClose }: { asset: Asset; canComplete: boolean; onClose: () => void }) {
  const one = useAsset(listed.id);
  const complete = useCompleteAssetMaintenance();
  const a = one.data ?? listed;
  const D = T.detail;
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-lg" data-testid="asset-detail">
        <DialogHeader>
          <DialogTitle>{a.name}</DialogTitle>
          <DialogDescription>
            <Badge variant={statusBadgeLook(a.status).variant}>{a.status}</Badge>{' '}
            {a.assetTag ?? ''}{a.serialNumber ? ` · SN ${a.serialNumber}` : ''}{a.warrantyEnd ? ` · warranty to ${shownDay(a.warrantyEnd)}` : ''}
          </DialogDescription>
        </DialogHeader>
        <section className="flex flex-col gap-1 text-sm">
          <h3 className="font-semibold">{D.assignments}</h3>
          <ul>{(a.assignments ?? []).map((x) => <li key={x.id}>{assignmentLine(x)}</li>)}</ul>
        </section>
        <section className="flex flex-col gap-1 text-sm">
          <h3 className="font-semibold">{D.maintenance}</h3>
          {(a.maintenance ?? []).length === 0 ? <p className="text-text-muted">{D.noMaintenance}</p> : (
            <ul className="flex flex-col gap-1">
              {(a.maintenance ?? []).map((m) => (
                <li key={m.id} className="flex items-center justify-between gap-2">
                  <span>
                    <span className="block first-letter:uppercase">{maintenanceTitle(m)}</span>
                    <span className="block text-xs text-text-secondary">{maintenanceCost(m)}{m.status === 'scheduled' && m.scheduledAt ? `due ${shownDay(m.scheduledAt)}` : m.status}</span>
                  </span>
                  {m.status === 'scheduled' && canComplete && <Button size="sm" variant="secondary" disabled={complete.isPending} onClick={() => complete.mutate({ maintenanceId: m.id })}>{D.complete}</Button>}
                </li>
              ))}
            </ul>
          )}
          {complete.isError && <p role="alert" className="text-error">{humanizeError(complete.error)}</p>}
        </section>
        <section className="flex flex-col gap-1 text-sm">
          <h3 className="font-semibold">{D.audit}</h3>
          <ul className="text-text-secondary">{(a.events ?? []).map((e) => <li key={e.id}>{auditLine(e)}</li>)}</ul>
        </section>
      </DialogContent>
    </Dialog>
  );
}
