import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/self_service';
import { useHrMutation, useHrQuery } from '../data/hooks';

export function useMyTimesheetAccess(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'timesheet-access', org, 'mine'] as QueryKey, fn: () => api.getMyTimesheetAccess(), enabled });
}

export const useRequestTimesheetAccess = () => useHrMutation((body: object) => api.requestTimesheetAccess(body), () => [['hrms', 'timesheet-access']]);
