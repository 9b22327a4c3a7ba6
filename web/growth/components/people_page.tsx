import { useState, type ReactNode } from 'react';
import { ListPage, type ListColumn } from '@zentrova-one/kit';
import { humanizeError } from '../../app/api';
import { growthDate, relativeTime, MISSING } from '../lib/format';
import { lowerSpaced } from '../lib/values';
import { useContact, useContacts } from '../queries';
import type { GrowthContact } from '../types';
import { StageBadge, StatusPill } from './badges';
import { GrowthLink } from './growth_link';
import { EmptyBlock, ErrorBlock, GrowthBadge, GrowthButton, GrowthDialog, GrowthPageHeader, LoadingBlock, SelectInput, TextInput } from './ui_kit';

export const PEOPLE_TEXT = {
  title: 'People',
  subtitle: 'Decision makers and contacts discovered through permitted providers.',
  search: 'Search people, titles, emails, companies…',
  empty: 'No contacts match',
  footer: (total: number, page: number, pages: number) => `${total} contacts · page ${page} of ${Math.max(1, pages)}`,
  noHistory: 'No outreach or replies recorded for this contact yet.',
};

const percent = (n: number | null | undefined) => (n === null || n === undefined ? MISSING : `${Math.round(n * 100)}%`);

function ContactDialog({ id, onClose }: { id: string | null; onClose: () => void }) {
  const contact = useContact(id);
  const c = contact.data;
  const detail = (label: string, value: ReactNode) => (
    <div className="flex gap-2 text-sm">
      <dt className="w-28 shrink-0 text-text-secondary">{label}</dt>
      <dd className="min-w-0 text-text">{value || MISSING}</dd>
    </div>
  );
  return (
    <GrowthDialog open={id !== null} onClose={onClose} wide title={c?.name ?? 'Contact'}>
      {contact.isPending ? (
        <LoadingBlock />
      ) : contact.isError || !c ? (
        <ErrorBlock error={contact.error} onRetry={() => void contact.refetch()} />
      ) : (
        <div className="flex flex-col gap-4">
          <div className="flex flex-wrap gap-1">
            {c.isDecisionMaker && <GrowthBadge tone="green">Decision maker</GrowthBadge>}
            {c.isPrimary && <GrowthBadge tone="blue">Primary</GrowthBadge>}
            {c.isUnsubscribed && <GrowthBadge tone="red">Unsubscribed</GrowthBadge>}
            {c.category && <GrowthBadge>{lowerSpaced(c.category)}</GrowthBadge>}
          </div>
          <dl className="flex flex-col gap-1">
            {detail('Title', c.title)}
            {detail('Department', c.department)}
            {detail('Email', c.email)}
            {detail('Phone', c.phone)}
            {detail('LinkedIn', c.linkedinUrl ? <GrowthLink href={c.linkedinUrl} target="_blank" className="text-primary hover:underline">Profile</GrowthLink> : null)}
            {detail('Source', c.source)}
            {detail('Email status', c.emailStatus)}
            {detail('Confidence', percent(c.confidence))}
            {detail('Added', growthDate(c.createdAt))}
          </dl>
          {c.company && (
            <div className="rounded-md border border-border p-3 text-sm">
              <GrowthLink to={`/companies/${c.company.id}`} onClick={onClose} className="font-medium text-primary hover:underline">{c.company.name}</GrowthLink>
              <p className="text-text-secondary">
                {[c.company.industry, [c.company.city, c.company.country].filter(Boolean).join(' · ')].filter(Boolean).join(' · ')}
                {c.company.owner && ` · Owner: ${c.company.owner.name}`}
              </p>
              <StageBadge stage={c.company.stage} />
            </div>
          )}
          {(c.messages?.length ?? 0) + (c.replies?.length ?? 0) === 0 ? (
            <p className="text-sm text-text-secondary">{PEOPLE_TEXT.noHistory}</p>
          ) : (
            <>
              <h3 className="text-sm font-semibold">Outreach history</h3>
              {c.messages?.map((m) => (
                <div key={m.id} className="flex items-center justify-between gap-2 text-sm">
                  <span>{m.subject}<span className="block text-xs text-text-secondary">{m.campaign?.name ?? 'No campaign'} · {relativeTime(m.sentAt ?? m.createdAt)}</span></span>
                  <StatusPill status={m.status} />
                </div>
              ))}
              <h3 className="text-sm font-semibold">Replies</h3>
              {c.replies?.map((r) => (
                <div key={r.id} className="text-sm">
                  <span className="text-xs text-text-secondary">{relativeTime(r.receivedAt)}{r.intent && ` · ${lowerSpaced(r.intent)}`}</span>
                  <p className="line-clamp-2">{r.body}</p>
                </div>
              ))}
            </>
          )}
        </div>
      )}
    </GrowthDialog>
  );
}

const COLUMNS: ListColumn<GrowthContact>[] = [
  {
    key: 'name',
    header: 'Name',
    cell: (c) => (
      <span className="flex items-center gap-1">
        {c.name}
        {c.isPrimary && <GrowthBadge tone="blue">primary</GrowthBadge>}
        {c.isUnsubscribed && <GrowthBadge tone="red">unsubscribed</GrowthBadge>}
      </span>
    ),
  },
  { key: 'title', header: 'Title', cell: (c) => c.title ?? MISSING },
  {
    key: 'company',
    header: 'Company',
    cell: (c) => (c.company ? <GrowthLink to={`/companies/${c.company.id}`} onClick={(e) => e.stopPropagation()} className="text-primary hover:underline">{c.company.name}</GrowthLink> : MISSING),
  },
  { key: 'email', header: 'Email', cell: (c) => c.email ?? MISSING },
  { key: 'status', header: 'Status', cell: (c) => (c.email ? <StatusPill status={c.emailStatus} /> : null) },
  { key: 'role', header: 'Role', cell: (c) => (c.isDecisionMaker ? <GrowthBadge tone="green">Decision maker</GrowthBadge> : lowerSpaced(c.category)) },
  { key: 'stage', header: 'Stage', cell: (c) => (c.company ? <StageBadge stage={c.company.stage} /> : MISSING) },
  { key: 'confidence', header: 'Confidence', cell: (c) => percent(c.confidence) },
];

/** The contacts found at the prospect companies, with a contact's history in a dialog. */
export function GrowthPeople() {
  const [state, setState] = useState({ q: '', decisionMaker: '', hasEmail: '', page: 1 });
  const [open, setOpen] = useState<string | null>(null);
  const contacts = useContacts(state.q, state.decisionMaker, state.hasEmail, state.page);
  const data = contacts.data;
  const set = (key: 'q' | 'decisionMaker' | 'hasEmail', value: string) => setState((s) => ({ ...s, [key]: value, page: 1 }));
  const pages = data?.totalPages ?? 0;
  return (
    <div>
      <GrowthPageHeader title={PEOPLE_TEXT.title} subtitle={PEOPLE_TEXT.subtitle} />
      <ListPage
        label={PEOPLE_TEXT.title}
        rows={data?.items ?? []}
        columns={COLUMNS}
        rowKey={(c) => c.id}
        loading={contacts.isPending}
        error={contacts.isError && !data ? { message: humanizeError(contacts.error), onRetry: () => void contacts.refetch() } : null}
        empty={<EmptyBlock title={PEOPLE_TEXT.empty} />}
        onRowClick={(c) => setOpen(c.id)}
        toolbar={
          <div className="mb-3 flex flex-wrap gap-2">
            <TextInput className="min-w-64 flex-1" aria-label="Search people" placeholder={PEOPLE_TEXT.search} value={state.q} onChange={(e) => set('q', e.target.value)} />
            <SelectInput aria-label="Role" value={state.decisionMaker} onChange={(e) => set('decisionMaker', e.target.value)}>
              <option value="">All contacts</option>
              <option value="true">Decision makers only</option>
            </SelectInput>
            <SelectInput aria-label="Email" value={state.hasEmail} onChange={(e) => set('hasEmail', e.target.value)}>
              <option value="">Any email status</option>
              <option value="true">Has email</option>
              <option value="false">Missing email</option>
            </SelectInput>
          </div>
        }
        footer={
          <nav aria-label="Pages" className="mt-3 flex items-center justify-between gap-3 text-sm text-text-secondary">
            <span>{PEOPLE_TEXT.footer(data?.total ?? 0, state.page, pages)}</span>
            <span className="flex gap-1">
              <GrowthButton tone="ghost" disabled={state.page <= 1} onClick={() => setState((s) => ({ ...s, page: s.page - 1 }))}>Prev</GrowthButton>
              <GrowthButton tone="ghost" disabled={state.page >= pages} onClick={() => setState((s) => ({ ...s, page: s.page + 1 }))}>Next</GrowthButton>
            </span>
          </nav>
        }
      />
      <ContactDialog id={open} onClose={() => setOpen(null)} />
    </div>
  );
}
