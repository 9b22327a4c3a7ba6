/** The accounts screen: supported platforms, the connection panel, and the organisation's connected accounts with their health. */
import { useMemo, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, PageHeader, cn, toast } from '@zentrova-one/ui';
import { ListPage, type ListColumn } from '@zentrova-one/kit';
import { useActiveOrganisation, useOrganisations } from '../../app/query';
import {
  CONNECTABLE_PLATFORMS, HEALTH_LABELS, NO_ACCOUNT_FILTERS, accountHealth, accountPlatforms, accountTypeLabel, connectOffer, connectablePlatform,
  filterAccounts, type AccountFilters, type AccountHealth, type ConnectablePlatform,
} from '../lib/accounts';
import { relativeTime, socialPlatformMeta } from '../lib/format';
import { hasSocialPermission } from '../lib/rights';
import { useSocialAccounts, useSocialMutation, useSocialPermissions, useSocialProviders } from '../queries';
import { socialApi } from '../api';
import type { SocialAccount, SocialProvider } from '../types';
import { ConnectAccountsDialog, startSocialConnect } from './connect_flow';

export const ACCOUNTS_TEXT = {
  title: 'Link Social Media Platforms',
  subtitle: 'Connect and manage your social media accounts to publish, schedule and analyse content from Zentrova One.',
  supported: 'Supported Platforms',
  supportedHint: 'Connect your business accounts to start publishing and tracking performance.',
  panelTitle: 'Link a New Platform',
  panelHint: 'Connect your social media account in a few simple steps.',
  steps: ['Connect', 'Authorise', 'Configure', 'Complete'],
  connectWith: (name: string) => `Connect with ${name}`,
  notConfigured: (name: string) => `${name} OAuth is not configured on this deployment.`,
  comingSoon: (name: string) => `${name} connection is coming soon.`,
  redirect: (name: string) => `You'll be redirected to ${name} to securely authorise Zentrova One. We only request the permissions needed to manage your content.`,
  permissions: 'Permissions Required',
  permissionsHint: 'We request the minimum required permissions to:',
  help: 'Need Help?',
  helpHint: 'Follow our step-by-step guide to connect your social media accounts.',
  connected: (n: number) => `Connected Accounts (${n})`,
  linkNew: 'Link New Account',
  platforms: 'All Platforms',
  organisation: 'Organisation',
  statuses: 'All Status',
  statusConnected: 'Connected',
  statusAttention: 'Needs Attention',
  search: 'Search accounts…',
  columns: { platform: 'Platform', name: 'Account Name', type: 'Type', organisation: 'Organisation', status: 'Status', synced: 'Last Synced', actions: 'Actions' },
  refresh: 'Refresh status',
  reauth: 'Re-authenticate',
  disconnect: 'Disconnect',
  disconnected: 'Account disconnected',
  empty: 'No accounts connected yet — pick a platform above.',
};

const selectClass = 'h-8 rounded-md border border-border bg-surface px-2 text-sm text-text';

const HEALTH_CLASS: Record<AccountHealth, string> = {
  connected: 'bg-success/15 text-success',
  reauth: 'bg-warning/15 text-warning',
  error: 'bg-error/15 text-error',
};

function PlatformBadge({ provider }: { provider: string }) {
  const meta = socialPlatformMeta(provider);
  return <span className="inline-flex size-7 shrink-0 items-center justify-center rounded-md text-xs font-semibold text-white" style={{ backgroundColor: meta.color }} aria-hidden>{meta.label.charAt(0)}</span>;
}

/** The panel of one platform: the steps, what it can do, and how to connect it here. */
function ConnectPanel({ platform, providers, manager, onClose }: { platform: ConnectablePlatform | null; providers: readonly SocialProvider[]; manager: boolean; onClose: () => void }) {
  const offer = platform ? connectOffer(providers, platform.id) : 'coming-soon';
  return (
    <Dialog open={platform !== null} onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        {platform && (
          <div className="flex flex-col gap-4">
            <DialogHeader>
              <DialogTitle>{ACCOUNTS_TEXT.panelTitle}</DialogTitle>
              <DialogDescription>{ACCOUNTS_TEXT.panelHint}</DialogDescription>
            </DialogHeader>
            <ol className="flex gap-2 text-xs text-text-secondary">
              {ACCOUNTS_TEXT.steps.map((step, i) => (
                <li key={step} className="flex items-center gap-1"><span className="flex size-5 items-center justify-center rounded-full border border-border">{i + 1}</span>{step}</li>
              ))}
            </ol>
            <div className="flex items-center gap-3">
              <PlatformBadge provider={platform.id} />
              <div>
                <p className="font-medium text-text">{platform.name}</p>
                <p className="text-sm text-text-secondary">{platform.description}</p>
              </div>
            </div>
            <ul className="list-disc pl-5 text-sm text-text">
              {platform.capabilities.map((c) => <li key={c}>{c}</li>)}
            </ul>
            {manager && offer === 'connect' && (
              <div className="flex flex-col items-start gap-1">
                <Button onClick={() => { onClose(); void startSocialConnect(platform.id); }}>{ACCOUNTS_TEXT.connectWith(platform.name)}</Button>
                <p className="text-xs text-text-secondary">{ACCOUNTS_TEXT.redirect(platform.name)}</p>
              </div>
            )}
            {manager && offer === 'not-configured' && <p className="text-sm text-text-secondary">{ACCOUNTS_TEXT.notConfigured(platform.name)}</p>}
            {manager && offer === 'coming-soon' && <p className="text-sm text-text-secondary">{ACCOUNTS_TEXT.comingSoon(platform.name)}</p>}
            <section>
              <h3 className="text-sm font-medium text-text">{ACCOUNTS_TEXT.permissions}</h3>
              <p className="text-xs text-text-secondary">{ACCOUNTS_TEXT.permissionsHint}</p>
              <ul className="list-disc pl-5 text-sm text-text">
                {platform.permissions.map((p) => <li key={p}>{p}</li>)}
              </ul>
            </section>
            <section>
              <h3 className="text-sm font-medium text-text">{ACCOUNTS_TEXT.help}</h3>
              <p className="text-xs text-text-secondary">{ACCOUNTS_TEXT.helpHint}</p>
            </section>
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}

/** The organisation's connected accounts, the platforms to connect, and the dialog a returning connection opens. */
export function SocialAccounts() {
  const permissions = useSocialPermissions();
  const manager = hasSocialPermission(permissions, 'social.account.manage');
  const accounts = useSocialAccounts();
  const providers = useSocialProviders();
  const organisations = useOrganisations();
  const activeId = useActiveOrganisation().id;
  const organisationName = organisations.data?.find((o) => o.id === activeId)?.name ?? '';
  const [filters, setFilters] = useState<AccountFilters>(NO_ACCOUNT_FILTERS);
  const [panel, setPanel] = useState<ConnectablePlatform | null>(null);
  const disconnect = useSocialMutation((id: string) => socialApi.disconnectAccount(id));

  const all = useMemo(() => accounts.data ?? [], [accounts.data]);
  const rows = useMemo(() => filterAccounts(all, filters), [all, filters]);
  const providerList = providers.data ?? [];
  const configured = (provider: string) => connectOffer(providerList, provider) === 'connect';
  const set = <K extends keyof AccountFilters>(key: K) => (value: AccountFilters[K]) => setFilters((f) => ({ ...f, [key]: value }));

  const columns: ListColumn<SocialAccount>[] = [
    { key: 'platform', header: ACCOUNTS_TEXT.columns.platform, cell: (a) => <span className="flex items-center gap-2"><PlatformBadge provider={a.provider} />{socialPlatformMeta(a.provider).label}</span> },
    {
      key: 'name', header: ACCOUNTS_TEXT.columns.name,
      cell: (a) => (
        <div className="min-w-0">
          <p className="truncate font-medium">{a.displayName}</p>
          <p className="truncate text-xs text-text-secondary">{a.handle}</p>
        </div>
      ),
    },
    { key: 'type', header: ACCOUNTS_TEXT.columns.type, cell: (a) => accountTypeLabel(a.accountType) },
    { key: 'organisation', header: ACCOUNTS_TEXT.columns.organisation, cell: () => organisationName },
    {
      key: 'status', header: ACCOUNTS_TEXT.columns.status,
      cell: (a) => {
        const health = accountHealth(a);
        return (
          <div>
            <span className={cn('rounded-full px-2 py-0.5 text-xs font-medium whitespace-nowrap', HEALTH_CLASS[health])}>{HEALTH_LABELS[health]}</span>
            {a.statusReason && <p className="mt-1 text-xs text-text-secondary">{a.statusReason}</p>}
          </div>
        );
      },
    },
    { key: 'synced', header: ACCOUNTS_TEXT.columns.synced, cell: (a) => (a.lastSyncAt ? relativeTime(a.lastSyncAt) : '—') },
    {
      key: 'actions', header: ACCOUNTS_TEXT.columns.actions,
      cell: (a) => (
        <span className="flex gap-1">
          <Button variant="ghost" size="sm" onClick={() => void accounts.refetch()}>{ACCOUNTS_TEXT.refresh}</Button>
          {manager && configured(a.provider) && <Button variant="ghost" size="sm" onClick={() => void startSocialConnect(a.provider)}>{ACCOUNTS_TEXT.reauth}</Button>}
          {manager && (
            <Button variant="ghost" size="sm" disabled={disconnect.isPending} onClick={() => disconnect.mutate(a.id, { onSuccess: () => toast.success(ACCOUNTS_TEXT.disconnected) })}>
              {ACCOUNTS_TEXT.disconnect}
            </Button>
          )}
        </span>
      ),
    },
  ];

  const toolbar = (
    <div className="mb-3 flex flex-wrap items-center gap-2">
      <select aria-label={ACCOUNTS_TEXT.platforms} value={filters.platform} onChange={(e) => set('platform')(e.target.value)} className={selectClass}>
        <option value="">{ACCOUNTS_TEXT.platforms}</option>
        {accountPlatforms(all).map((p) => <option key={p} value={p}>{socialPlatformMeta(p).label}</option>)}
      </select>
      <select aria-label={ACCOUNTS_TEXT.organisation} value={activeId ?? ''} disabled className={selectClass}>
        <option value={activeId ?? ''}>{organisationName}</option>
      </select>
      <select aria-label={ACCOUNTS_TEXT.statuses} value={filters.status} onChange={(e) => set('status')(e.target.value as AccountFilters['status'])} className={selectClass}>
        <option value="">{ACCOUNTS_TEXT.statuses}</option>
        <option value="connected">{ACCOUNTS_TEXT.statusConnected}</option>
        <option value="attention">{ACCOUNTS_TEXT.statusAttention}</option>
      </select>
      <input aria-label={ACCOUNTS_TEXT.search} placeholder={ACCOUNTS_TEXT.search} value={filters.search} onChange={(e) => set('search')(e.target.value)} className={`${selectClass} w-56`} />
    </div>
  );

  return (
    <div className="flex flex-col gap-6">
      <PageHeader title={<div><h1 className="text-xl font-semibold">{ACCOUNTS_TEXT.title}</h1><p className="text-sm text-text-secondary">{ACCOUNTS_TEXT.subtitle}</p></div>} />
      <section aria-labelledby="social-supported">
        <h2 id="social-supported" className="font-semibold text-text">{ACCOUNTS_TEXT.supported}</h2>
        <p className="mb-3 text-sm text-text-secondary">{ACCOUNTS_TEXT.supportedHint}</p>
        <div className="grid grid-cols-2 gap-3 sm:grid-cols-4">
          {CONNECTABLE_PLATFORMS.map((p) => (
            <button key={p.id} type="button" onClick={() => setPanel(p)} className="flex items-center gap-3 rounded-lg border border-border p-3 text-left hover:border-primary">
              <PlatformBadge provider={p.id} />
              <span className="min-w-0">
                <span className="block truncate text-sm font-medium text-text">{p.name}</span>
                <span className="block truncate text-xs text-text-secondary">{p.subtitle}</span>
              </span>
            </button>
          ))}
        </div>
      </section>
      <section aria-labelledby="social-connected" className="flex flex-col gap-2">
        <div className="flex items-center justify-between">
          <h2 id="social-connected" className="font-semibold text-text">{ACCOUNTS_TEXT.connected(all.length)}</h2>
          {manager && <Button onClick={() => setPanel(connectablePlatform(filters.platform))}>{ACCOUNTS_TEXT.linkNew}</Button>}
        </div>
        <ListPage
          rows={rows}
          columns={columns}
          rowKey={(a) => a.id}
          label={ACCOUNTS_TEXT.connected(all.length)}
          perPage={25}
          resetKey={filters}
          toolbar={toolbar}
          empty={<p className="py-8 text-center text-sm text-text-secondary">{ACCOUNTS_TEXT.empty}</p>}
          loading={accounts.isPending}
          error={accounts.isError ? { message: accounts.error.message, onRetry: () => void accounts.refetch() } : null}
        />
      </section>
      <ConnectPanel platform={panel} providers={providerList} manager={manager} onClose={() => setPanel(null)} />
      <ConnectAccountsDialog />
    </div>
  );
}
