/** The growth query hooks the screens read through, and their writes. Every read runs only in an organisation. */
import { keepPreviousData, useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import { growthApi } from './api';
import { GROWTH_ME_FRESH, GROWTH_POLL, growthKeys } from './keys';
import type { CompanyFilters } from './types';

export const COMPANY_PAGE_SIZE = 25;
export const CONTACT_PAGE_SIZE = 25;

const useActive = () => useActiveOrganisation().id !== null;

export function useGrowthMe() {
  return useQuery({ queryKey: growthKeys.me(), queryFn: growthApi.me, enabled: useActive(), staleTime: GROWTH_ME_FRESH });
}

/** The two attention counters: open review items and messages waiting for approval. */
export function useGrowthCounters(review: boolean, outreach: boolean) {
  const active = useActive();
  const reviewCount = useQuery({
    queryKey: growthKeys.reviewBadge(), queryFn: () => growthApi.reviewQueue({ pageSize: 1 }), enabled: active && review, refetchInterval: GROWTH_POLL.badges, retry: false,
    // A counter that cannot be read shows nothing rather than a toast every 15 s.
    meta: { suppressErrorToast: true },
  });
  const pending = useQuery({
    queryKey: growthKeys.messagesPendingBadge(), queryFn: () => growthApi.messages({ status: 'PENDING_APPROVAL', pageSize: 1 }), enabled: active && outreach, refetchInterval: GROWTH_POLL.badges, retry: false,
    meta: { suppressErrorToast: true },
  });
  return { review: reviewCount.data?.total ?? 0, outreach: pending.data?.total ?? 0 };
}

/** The filters as sent: empty values are left out by the query rule. */
export const companyQuery = (filters: CompanyFilters, page: number) => ({ ...filters, page, pageSize: COMPANY_PAGE_SIZE });

export function useCompanies(filters: CompanyFilters, page: number) {
  return useQuery({
    queryKey: growthKeys.companies(filters, page), queryFn: () => growthApi.companies(companyQuery(filters, page)), enabled: useActive(), placeholderData: keepPreviousData,
  });
}

export function useCompanyFacets() {
  return useQuery({ queryKey: growthKeys.facets(), queryFn: growthApi.companyFacets, enabled: useActive(), staleTime: 60_000 });
}

export function useCompany(id: string) {
  return useQuery({ queryKey: growthKeys.company(id), queryFn: () => growthApi.company(id), enabled: useActive() && Boolean(id) });
}

export function useGrowthUsers(enabled = true) {
  return useQuery({ queryKey: growthKeys.users(), queryFn: growthApi.users, enabled: useActive() && enabled, retry: false });
}

export function useGrowthCampaigns(enabled = true) {
  return useQuery({ queryKey: growthKeys.campaigns(), queryFn: growthApi.campaigns, enabled: useActive() && enabled, retry: false });
}

export function useContacts(q: string, decisionMaker: string, hasEmail: string, page: number) {
  return useQuery({
    queryKey: growthKeys.contacts(q, decisionMaker, hasEmail, page),
    queryFn: () => growthApi.contacts({ q, decisionMaker, hasEmail, page, pageSize: CONTACT_PAGE_SIZE }),
    enabled: useActive(),
    placeholderData: keepPreviousData,
  });
}

/** One contact, fetched only while one is chosen. */
export function useContact(id: string | null) {
  return useQuery({ queryKey: growthKeys.contact(id ?? ''), queryFn: () => growthApi.contact(id!), enabled: useActive() && Boolean(id) });
}

/** A write that refreshes the given keys (by prefix) when it succeeds. */
export function useGrowthWrite<V, R = unknown>(fn: (vars: V) => Promise<R>, refresh: (vars: V) => QueryKey[]) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: fn,
    // The screens toast their own failures.
    meta: { suppressErrorToast: true },
    onSuccess: async (_data, vars) => {
      await Promise.all(refresh(vars).map((queryKey) => client.invalidateQueries({ queryKey })));
    },
  });
}

export function useIcpProfiles(enabled = true) {
  return useQuery({ queryKey: growthKeys.icp(), queryFn: growthApi.icpProfiles, enabled: useActive() && enabled });
}

/** One campaign with its stats, stage breakdown, runs and activity, refreshed every 5 s. */
export function useCampaign(id: string) {
  return useQuery({ queryKey: growthKeys.campaign(id), queryFn: () => growthApi.campaign(id), enabled: useActive() && Boolean(id), refetchInterval: GROWTH_POLL.campaign });
}

export const CAMPAIGN_LIST_SIZE = 50;

export function useCampaignCompanies(id: string) {
  return useQuery({
    queryKey: growthKeys.campaignCompanies(id),
    queryFn: () => growthApi.companies({ campaignId: id, pageSize: CAMPAIGN_LIST_SIZE, sort: 'icpScore' }),
    enabled: useActive() && Boolean(id),
  });
}

export function useCampaignMessages(id: string) {
  return useQuery({
    queryKey: growthKeys.campaignMessages(id),
    queryFn: () => growthApi.messages({ campaignId: id, pageSize: CAMPAIGN_LIST_SIZE }),
    enabled: useActive() && Boolean(id),
  });
}
