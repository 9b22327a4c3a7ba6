import { useQuery } from '@tanstack/react-query';
import { useActiveOrganisationKey } from '../app/query';
import * as api from './api';
import { officeKeys } from './keys';

export function useOfficeFolders() {
  const org = useActiveOrganisationKey();
  return useQuery({ queryKey: officeKeys.folders(org), queryFn: api.getOfficeFolders, retry: false });
}

/** All templates; fetched only once `enabled` (the gallery opens). */
export function useOfficeTemplates(enabled: boolean) {
  const org = useActiveOrganisationKey();
  return useQuery({ queryKey: officeKeys.templates(org), queryFn: () => api.getOfficeTemplates(), enabled, retry: false });
}
