// Growth engine (page to come).
export { growthFeature } from './feature';
