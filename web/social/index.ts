// Social media engine (page to come).
export { socialFeature } from './feature';
