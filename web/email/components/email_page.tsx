// The e-mail page: compose, mailbox switcher, folders, labels and settings tabs; search, refresh and the
// mailbox's status; the thread list, an open thread or a settings tab; composer windows over it all.
import { useQueryClient } from '@tanstack/react-query';
import { Mail, PenSquare, Plus, RefreshCw, Tag } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { Button, cn } from '@zentrova-one/ui';
import { useAppStore } from '../../app/navigation';
import { usePermissionContext } from '../../app/permissions';
import { emailApi } from '../api';
import { openComposeWindow } from '../compose_store';
import { emailKeys } from '../keys';
import { EMAIL_FOLDERS, folderCount, isSettingsTab, visibleSettingsTabs } from '../lib/tabs';
import type { ComposeSeed } from '../lib/seeds';
import { useDrafts, useLabels, useMailboxes, useUnreadMap } from '../queries';
import type { EmailDraft } from '../types';
import { ComposeDock } from './compose_dock';
import { SettingsTabPanel } from './settings_tab_panel';
import { ThreadList } from './thread_list';
import { ThreadReader } from './thread_reader';

export const EMAIL_PAGE_TEXT = {
  heading: 'Email',
  compose: ' Compose',
  labels: 'Labels',
  createLabel: 'Create label',
  labelName: 'Label name',
  searchPlaceholder: 'Search mail  (from:, subject:, has:attachment, is:unread, after:2025/01/01)',
  refresh: 'Refresh',
  connect: 'Connect a mailbox to get started',
  noMailbox: 'No mailbox connected yet — open Accounts to connect one.',
  mailbox: 'Mailbox',
} as const;

const isTyping = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT' || target.isContentEditable);

function statusDot(status: string) {
  if (status === 'active' || status === 'syncing') return 'bg-emerald-500';
  if (status === 'error') return 'bg-red-500';
  return 'bg-amber-500';
}

export function EmailPage() {
  const client = useQueryClient();
  const mailboxes = useMailboxes();
  const unread = useUnreadMap();
  const emailTab = useAppStore((s) => s.emailTab) ?? 'inbox';
  const setEmailTab = useAppStore((s) => s.setEmailTab);
  const held = usePermissionContext().user?.permissions;
  const tabs = useMemo(() => visibleSettingsTabs(held ?? []), [held]);

  const [chosenMailbox, setChosenMailbox] = useState<string | null>(null);
  const [labelId, setLabelId] = useState<string | null>(null);
  const [openThread, setOpenThread] = useState<string | null>(null);
  const [searchText, setSearchText] = useState('');
  const [submitted, setSubmitted] = useState('');
  const [labelFormOpen, setLabelFormOpen] = useState(false);
  const [labelName, setLabelName] = useState('');
  const searchBox = useRef<HTMLInputElement>(null);

  const list = mailboxes.data ?? [];
  const mailbox = list.find((m) => m.id === chosenMailbox) ?? list[0];
  const labels = useLabels(mailbox?.id);
  const drafts = useDrafts(mailbox?.id);
  const settingsTab = isSettingsTab(emailTab) ? emailTab : null;
  const folder = settingsTab ? 'inbox' : emailTab;

  const compose = (seed: Partial<ComposeSeed> = {}) => {
    if (mailbox) openComposeWindow({ ...seed, mailboxId: mailbox.id });
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === '/' && !isTyping(event.target)) {
        event.preventDefault();
        searchBox.current?.focus();
      } else if (event.key === 'Escape' && event.target === searchBox.current) {
        setSearchText('');
        setSubmitted('');
        searchBox.current?.blur();
      } else if ((event.key === 'c' || event.key === 'C') && !isTyping(event.target) && !event.metaKey && !event.ctrlKey && !event.altKey) {
        if (mailbox) {
          event.preventDefault();
          openComposeWindow({ mailboxId: mailbox.id });
        }
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [mailbox]);

  const chooseFolder = (id: string) => {
    setEmailTab(id);
    setLabelId(null);
    setOpenThread(null);
    setSubmitted('');
    setSearchText('');
  };
  const chooseLabel = (id: string) => {
    setLabelId(id);
    setEmailTab('inbox');
    setOpenThread(null);
    setSubmitted('');
    setSearchText('');
  };
  const submitSearch = (event: FormEvent) => {
    event.preventDefault();
    const text = searchText.trim();
    setSubmitted(text);
    if (text) setOpenThread(null);
  };
  const createLabel = async (event: FormEvent) => {
    event.preventDefault();
    const name = labelName.trim();
    if (!name || !mailbox) return;
    await emailApi.createLabel(mailbox.id, name).catch(() => undefined);
    setLabelName('');
    setLabelFormOpen(false);
    void client.invalidateQueries({ queryKey: emailKeys.labels() });
  };
  const refresh = () => {
    void client.invalidateQueries({ queryKey: emailKeys.mailboxes() });
    if (mailbox) void emailApi.syncNow(mailbox.id).catch(() => undefined);
  };
  const openDraft = (draft: EmailDraft) => compose({ draftId: draft.id });

  const highlightFolder = !settingsTab && !labelId && !submitted;
  const userLabels = (labels.data ?? []).filter((l) => !l.role);

  let main;
  if (settingsTab) main = <SettingsTabPanel tab={settingsTab} mailbox={mailbox} />;
  else if (openThread && mailbox) main = <ThreadReader key={openThread} threadId={openThread} mailbox={mailbox} onBack={() => setOpenThread(null)} />;
  else if (!mailbox) main = <p className="p-6 text-sm text-text-muted">{mailboxes.isLoading ? 'Loading mail…' : EMAIL_PAGE_TEXT.noMailbox}</p>;
  else {
    main = (
      <ThreadList
        key={`${mailbox.id}|${folder}|${labelId ?? ''}|${submitted}`}
        mailbox={mailbox}
        folder={folder}
        labelId={labelId}
        search={submitted}
        onOpenThread={setOpenThread}
        onOpenDraft={openDraft}
        onCompose={() => compose()}
      />
    );
  }

  return (
    <div className="flex h-full min-h-0 w-full">
      <nav aria-label="Mail folders" className="flex h-full w-56 shrink-0 flex-col gap-1 overflow-y-auto border-r border-border bg-surface p-3">
        <h1 className="mb-2 flex items-center gap-2 text-lg font-semibold"><Mail className="size-5" />{EMAIL_PAGE_TEXT.heading}</h1>
        <Button className="mb-2 justify-start gap-2" disabled={!mailbox} onClick={() => compose()}>
          <PenSquare className="size-4" />{EMAIL_PAGE_TEXT.compose}
        </Button>
        {list.length > 1 && (
          <label className="mb-2 grid gap-1 text-xs text-text-muted">
            {EMAIL_PAGE_TEXT.mailbox}
            <select
              className="h-8 rounded border border-border bg-background px-2 text-sm text-text"
              value={mailbox?.id ?? ''}
              onChange={(e) => {
                setChosenMailbox(e.target.value);
                setOpenThread(null);
                setLabelId(null);
              }}
            >
              {list.map((m) => <option key={m.id} value={m.id}>{m.emailAddress}</option>)}
            </select>
          </label>
        )}
        {EMAIL_FOLDERS.map((f) => {
          const count = folderCount(f.id, mailbox, unread.data?.folders ?? {}, drafts.data?.length ?? 0);
          const active = highlightFolder && folder === f.id;
          return (
            <button
              key={f.id}
              type="button"
              aria-current={active ? 'page' : undefined}
              onClick={() => chooseFolder(f.id)}
              className={cn('flex h-8 items-center rounded px-2 text-left text-sm hover:bg-border/50', active && 'bg-primary/10 font-semibold text-primary')}
            >
              <span className="flex-1">{f.label}</span>
              {count > 0 && <span aria-label={`${count} in ${f.label}`} className={cn('text-xs font-semibold', f.id === 'drafts' ? 'text-amber-600' : 'text-text-muted')}>{count}</span>}
            </button>
          );
        })}
        <div className="mt-3 flex items-center px-2 text-xs font-semibold text-text-muted uppercase">
          <span className="flex-1">{EMAIL_PAGE_TEXT.labels}</span>
          <button type="button" aria-label={EMAIL_PAGE_TEXT.createLabel} title={EMAIL_PAGE_TEXT.createLabel} disabled={!mailbox} onClick={() => setLabelFormOpen((v) => !v)}>
            <Plus className="size-3" />
          </button>
        </div>
        {labelFormOpen && (
          <form onSubmit={createLabel} className="px-2">
            <input aria-label={EMAIL_PAGE_TEXT.labelName} placeholder={EMAIL_PAGE_TEXT.labelName} value={labelName} onChange={(e) => setLabelName(e.target.value)}
              className="h-8 w-full rounded border border-border bg-background px-2 text-sm" autoFocus />
          </form>
        )}
        {userLabels.map((l) => (
          <button key={l.id} type="button" onClick={() => chooseLabel(l.id)}
            className={cn('flex h-8 items-center gap-2 rounded px-2 text-left text-sm hover:bg-border/50', labelId === l.id && !settingsTab && 'bg-primary/10 font-semibold text-primary')}>
            <Tag className="size-3" />{l.name}
          </button>
        ))}
        <div className="mt-3 border-t border-border pt-2">
          {tabs.map((t) => (
            <button key={t.id} type="button" onClick={() => { setEmailTab(t.id); setOpenThread(null); }}
              className={cn('flex h-8 w-full items-center rounded px-2 text-left text-sm hover:bg-border/50', settingsTab === t.id && 'bg-primary/10 font-semibold text-primary')}>
              {t.label}
            </button>
          ))}
        </div>
      </nav>
      <section className="flex min-w-0 flex-1 flex-col">
        <header className="flex items-center gap-2 border-b border-border p-2">
          <form role="search" onSubmit={submitSearch} className="flex-1">
            <input
              ref={searchBox}
              type="search"
              aria-label="Search mail"
              placeholder={EMAIL_PAGE_TEXT.searchPlaceholder}
              value={searchText}
              onChange={(e) => {
                setSearchText(e.target.value);
                if (!e.target.value) setSubmitted('');
              }}
              className="h-9 w-full rounded border border-border bg-background px-3 text-sm"
            />
          </form>
          <Button variant="ghost" size="sm" onClick={refresh} aria-label={EMAIL_PAGE_TEXT.refresh} title={EMAIL_PAGE_TEXT.refresh}><RefreshCw className="size-4" /></Button>
          {mailbox ? (
            <span title={mailbox.statusReason || mailbox.status} className="flex items-center gap-2 rounded-full border border-border px-3 py-1 text-xs">
              <span className={cn('size-2 rounded-full', statusDot(mailbox.status))} />{mailbox.emailAddress}
            </span>
          ) : (
            !mailboxes.isLoading && <button type="button" className="text-sm text-primary underline" onClick={() => setEmailTab('accounts')}>{EMAIL_PAGE_TEXT.connect}</button>
          )}
        </header>
        <div className="min-h-0 flex-1 overflow-y-auto">{main}</div>
      </section>
      <ComposeDock mailboxes={list} />
    </div>
  );
}
