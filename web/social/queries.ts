/** The social query hooks the screens read through, and the one write hook. Reads run only in an organisation. */
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useActiveOrganisation, useOrganisations } from '../app/query';
import { usePermissions } from '../app/permissions';
import { socialApi } from './api';
import { socialKeys } from './keys';
import { navigationAllows } from './lib/rights';

const useActive = () => useActiveOrganisation().id !== null;

/** The member's permission list (empty until the context has loaded). */
export function useSocialPermissions(): readonly string[] {
  return usePermissions().user?.permissions ?? [];
}

export const useSocialOverview = () => useQuery({ queryKey: socialKeys.overview(), queryFn: socialApi.overview, enabled: useActive() });
export const useSocialAccounts = () => useQuery({ queryKey: socialKeys.accounts(), queryFn: socialApi.accounts, enabled: useActive() });
export const useAnalyticsOverview = (enabled: boolean) =>
  useQuery({ queryKey: socialKeys.analyticsOverview(), queryFn: () => socialApi.analyticsSummary({}), enabled: useActive() && enabled, retry: false, meta: { suppressErrorToast: true } });
export const useRecentPosts = () => useQuery({ queryKey: socialKeys.recentPosts(), queryFn: () => socialApi.posts({}), enabled: useActive() });
export const useAllPosts = () => useQuery({ queryKey: socialKeys.posts('all'), queryFn: () => socialApi.postsAll({}), enabled: useActive() });
export const useSocialProviders = () => useQuery({ queryKey: socialKeys.providers(), queryFn: socialApi.providers, enabled: useActive() });
/** The accounts a provider returned for a connect token: read once, never retried (the token may be spent or expired). */
export const useConnectCandidates = (token: string | null) =>
  useQuery({
    queryKey: socialKeys.connect(token ?? ''), queryFn: () => socialApi.connectCandidates(token!), enabled: useActive() && token !== null,
    retry: false, meta: { suppressErrorToast: true },
  });
export const useSocialCampaigns = () => useQuery({ queryKey: socialKeys.campaigns(), queryFn: socialApi.campaigns, enabled: useActive() });
export const useSocialPost = (id: string | null) => useQuery({ queryKey: socialKeys.post(id ?? ''), queryFn: () => socialApi.post(id!), enabled: useActive() && id !== null });
/** One of the stage lists: drafts (one page), scheduled or published (every page). */
export const useStagePosts = (stage: 'draft' | 'scheduled' | 'published') =>
  useQuery({
    queryKey: socialKeys.posts(stage),
    queryFn: () => (stage === 'draft' ? socialApi.posts({ status: 'draft' }) : socialApi.postsAll({ status: stage })),
    enabled: useActive(),
  });

/** The active organisation's name and applied time zone (null when none is applied). */
export function useSocialOrganisation(): { name: string; timezone: string | null } {
  const { id } = useActiveOrganisation();
  const orgs = useOrganisations().data ?? [];
  const org = orgs.find((o) => o.id === id) ?? orgs[0];
  return { name: org?.name || 'Zentrova', timezone: org?.timezone ?? null };
}

export const useSocialMedia = () => useQuery({ queryKey: socialKeys.mediaPicker(), queryFn: () => socialApi.media(), enabled: useActive() });

/** The navigation's two badges, each read only by members who may see it. */
export function useSocialBadges(permissions: readonly string[]) {
  const active = useActive();
  const approvals = useQuery({
    queryKey: socialKeys.approvalsPending(), queryFn: () => socialApi.approvals('pending'),
    enabled: active && navigationAllows(permissions, 'social.post.approve'), meta: { suppressErrorToast: true },
  });
  const inbox = useQuery({
    queryKey: socialKeys.inbox(), queryFn: () => socialApi.conversations(),
    enabled: active && navigationAllows(permissions, 'social.inbox.view'), retry: false, meta: { suppressErrorToast: true },
  });
  return { approvals: approvals.data?.length ?? 0, inbox: (inbox.data ?? []).filter((c) => c.status !== 'resolved').length };
}

/** A social write: on success the whole `social` family is refetched; a failure toasts its message. */
export function useSocialMutation<V, R>(fn: (vars: V) => Promise<R>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: fn, onSuccess: () => client.invalidateQueries({ queryKey: socialKeys.all() }) });
}
