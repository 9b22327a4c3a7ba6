import { useQuery } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import * as api from './api';
import { interviewKeys } from './keys';

function useOrg() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useInterviewOverview() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: interviewKeys.overview(org), queryFn: api.getInterviewOverview, enabled, staleTime: 60_000, retry: 1 });
}

export function useJobOpenings(status?: string) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: interviewKeys.jobs(org, status), queryFn: () => api.getJobOpenings(status), enabled, staleTime: 60_000 });
}

export function useInterviewSessions(upcoming = false) {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: interviewKeys.sessions(org, upcoming), queryFn: () => api.getInterviewSessions(upcoming), enabled, staleTime: 30_000 });
}

export function usePendingEvaluations() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: interviewKeys.pendingEvaluations(org), queryFn: api.getPendingEvaluations, enabled, staleTime: 30_000 });
}
